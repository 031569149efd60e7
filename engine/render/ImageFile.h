#pragma once
// Pictures from encoded image files (PNG, JPEG) into engine textures, rows bottom to top.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// The largest picture side accepted: beyond it a file is not a game texture.
constexpr int kMaxImageSide = 4096;

// nullptr with `error` set when the bytes are not a picture of a known kind or it is too large.
// The texture repeats, is mipmapped and filtered trilinearly (and anisotropically where the GPU
// can): the settings of surface pictures.
std::shared_ptr<Texture> DecodeImage(const uint8_t* bytes, size_t size, std::string name,
                                     std::string& error);

}  // namespace engine
