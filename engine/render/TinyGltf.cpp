// The one translation unit that compiles the glTF reader (Debian's tinygltf). Its code is not
// ours, so its warnings are not either.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltfConfig.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
