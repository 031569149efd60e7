#pragma once
// Fonts for text labels: families found through fontconfig, glyphs rasterised with stb_truetype
// into one shared atlas texture (white, coverage in alpha).
//
// Glyphs are rasterised at the pixel size they are shown at, rounded to a small set of sizes
// (every pixel up to 40, then coarser steps), so text stays crisp from small labels to big
// titles. When the atlas is full it starts over and generation() changes: every label lays
// itself out again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphInfo {
    Rect box;  // pixels relative to the pen on the baseline, y up
    Rect uv;
    float advance = 0;  // pixels
};

struct FontMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below it (negative)
    float lineGap = 0;
};

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face for a family (and bold style), or -1 with one warning per family when fontconfig
    // has no such family.
    int FindFace(std::string_view family, bool bold);
    FontMetrics Metrics(int face, int pixelSize) const;
    const GlyphInfo& Glyph(int face, uint32_t codepoint, int pixelSize);
    float Kerning(int face, uint32_t left, uint32_t right, int pixelSize) const;

    const Texture* atlas() const { return &atlas_; }
    uint32_t generation() const { return generation_; }
    // The rasterisation size used for text shown `pixels` high.
    static int PixelSizeFor(float pixels);

  private:
    struct Face;
    struct FaceEntry {
        std::string family;
        bool bold;
        int face;
    };
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();
    GlyphInfo Rasterise(int face, uint32_t codepoint, int pixelSize);

    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<FaceEntry> lookups_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::vector<uint8_t> scratch_;
    void* config_ = nullptr;  // FcConfig
    Texture atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint32_t generation_ = 1;
};

}  // namespace engine
