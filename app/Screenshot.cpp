#include "app/Screenshot.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/render/RenderSystem.h"

// The renderer keeps its own copy of the writer; static functions keep the two apart.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace bladebolt {

bool MayWriteScreenshot(const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || st.type() != fs::file_type::regular) {
        error = "refusing to replace " + file + ": it is not a regular file";
        return false;
    }
    static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::string head;
    engine::ReadFileStart(file, sizeof kSignature, head);
    if (head != std::string_view(kSignature, sizeof kSignature)) {
        error = "refusing to replace " + file + ": it is not a PNG picture";
        return false;
    }
    return true;
}

bool WriteScreenshot(engine::RenderSystem& render, const std::string& file, std::string& error) {
    if (!MayWriteScreenshot(file, error)) return false;
    if (!render.hasRenderer()) {
        error = "not available";
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!render.ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    // The framebuffer's rows run bottom to top, a PNG's top to bottom; the window's alpha means
    // nothing, so the picture is opaque.
    std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = &rgba[size_t(h - 1 - y) * size_t(w) * 4];
        std::uint8_t* dst = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) dst[x * 3 + c] = src[x * 4 + c];
    }
    int bytes = 0;
    unsigned char* png = stbi_write_png_to_mem(rgb.data(), w * 3, w, h, 3, &bytes);
    if (!png) {
        error = "cannot encode the picture";
        return false;
    }
    // A picture of its own replaces the earlier one whole: no half-written PNG is ever seen.
    error = engine::WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(bytes)));
    STBIW_FREE(png);
    return error.empty();
}

}  // namespace bladebolt
