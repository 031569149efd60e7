/*
 * Turns encoded bytes into a four-channel texture in stages: a size check, a header check, the
 * full decode, then a flipped copy row by row; each failure sets the error and returns null.
 */
#include "engine/render/ImageFile.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace engine {

std::shared_ptr<Texture> DecodeImage(const uint8_t* bytes, size_t size, std::string name,
                                     std::string& error) {
    // The decoder takes its length as an int, so a larger size would not survive the casts below.
    if (!bytes || size == 0 || size > size_t(INT_MAX)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The header first: a huge declared size is refused before anything is allocated for it.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than " + std::to_string(kMaxImageSide) + " a side";
        return nullptr;
    }
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return nullptr;
    }
    auto t = std::make_shared<Texture>(std::move(name), w, h);
    // Files store the top row first; textures the bottom row.
    const size_t row = size_t(w) * 4;
    // With h = 3, file row 0 lands in texture row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&t->pixels[size_t(h - 1 - y) * row], pixels + size_t(y) * row, row);
    stbi_image_free(pixels);
    t->repeat = true;
    t->mipmaps = true;
    t->trilinear = true;
    t->anisotropy = 4.0f;
    return t;
}

}  // namespace engine
