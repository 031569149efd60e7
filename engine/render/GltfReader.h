#pragma once
// Reads a binary glTF 2.0 file (.glb) into a Model in the engine's frame: X is mirrored
// (positions, normals, node and joint transforms, animation keys), which keeps every triangle
// facing out under the engine's left-handed winding rule, and texture rows and v run bottom to
// top.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Model.h"

namespace engine {

// nullptr with `error` saying what is wrong (truncated, not glTF, more than four joints a
// vertex, a skin larger than the shader takes, ...).
std::shared_ptr<Model> ReadGlb(const uint8_t* bytes, size_t size, const std::string& name,
                               std::string& error);

}  // namespace engine
