#pragma once
// A picture in memory (RGBA8, rows bottom to top as OpenGL expects) and its GPU copy, made on
// first draw by the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    Texture() = default;
    Texture(std::string name, int width, int height)
        : name(std::move(name)),
          width(width),
          height(height),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8
    bool filterLinear = true;
    // Off for pictures only ever seen magnified (the ground, walls): sampling them then skips
    // choosing a level, which a software rasteriser pays for on every pixel.
    bool mipmaps = true;
    bool repeat = false;
    // Blend between mip levels too (pictures seen at a slant over large areas: floors, models'
    // skins), and sharpen along the slant up to this many samples where the GPU can.
    bool trilinear = false;
    float anisotropy = 1.0f;
    // Bumped whenever `pixels` change so the GPU copy is refreshed.
    uint32_t revision = 1;

    // Owned by the renderer backend (0: not uploaded).
    mutable uint32_t gpuHandle = 0;
    mutable uint32_t gpuRevision = 0;
    // Keeps the GPU copy alive as long as the picture and frees it with the last owner.
    mutable std::shared_ptr<void> gpuOwner;
};

}  // namespace engine
