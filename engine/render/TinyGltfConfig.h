#pragma once
// Debian's tinygltf as the engine builds it: read from memory only (a model never makes it open
// other files) and without its picture code (the engine decodes pictures itself). Every
// translation unit includes it through here so all agree on these settings.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
// Its writer needs streams even without file access.
#include <fstream>

#include <tiny_gltf.h>
