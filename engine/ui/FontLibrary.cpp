/*
 * Turns a family name into a face index, and a face, codepoint and pixel size into a rectangle of
 * one shared texture. FindFace's index is what Metrics, Kerning and Glyph take; they index faces_
 * unchecked, so a caller must keep -1 away from them. Glyph answers from a cache and on a miss
 * calls Rasterise, which gets space from Pack and writes coverage into the alpha bytes. When Pack
 * has no room, atlas, shelf position and cache are reset together and the generation moves on,
 * because uv rectangles handed out earlier no longer point at their glyphs.
 */
#include "engine/ui/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <stb_truetype.h>

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 2;  // keeps linear filtering from bleeding between glyphs

#ifdef __EMSCRIPTEN__
// The browser has no font configuration: the page's file system holds the fonts under /fonts,
// each family as its file name without spaces ("DejaVu Sans" is DejaVuSans.ttf).
std::string LocateFamily(void*, std::string_view family, bool bold) {
    std::string file = "/fonts/";
    for (char c : family)
        if (c != ' ') file += c;
    // Bold "DejaVu Sans" becomes /fonts/DejaVuSans-Bold.ttf. A file that cannot be opened gives an
    // empty string, which FindFace takes as not found.
    file += bold ? "-Bold.ttf" : ".ttf";
    return std::ifstream(file).good() ? file : std::string();
}
#else
bool SameFamily(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a name that is only a prefix of the other
    // does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The font file fontconfig picks for the family, or "" when it only offers a substitute.
std::string LocateFamily(FcConfig* config, std::string_view family, bool bold) {
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    // A string_view need not end in a null character, which fontconfig expects, hence the copy.
    const std::string fam(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    // FcFontMatch returns the nearest font even when the family is not installed, so a match
    // counts only if its family name equals the requested one.
    if (match) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            SameFamily(reinterpret_cast<const char*>(matchedFamily), family))
            file = reinterpret_cast<const char*>(path);
        // The matched strings belong to the pattern, so the path has to be copied into file before
        // this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}
#endif

// Packs the face into bits 48 and up, the size into bits 32 to 47 and the codepoint into the low
// 32. Keys stay distinct while face and size are below 65536; PixelSizeFor returns at most 160.
uint64_t GlyphKey(int face, uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(pixelSize) << 32) |
           codepoint;
}

}  // namespace

struct FontLibrary::Face {
    // info points into these bytes, so they must stay unchanged for as long as the face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

FontLibrary::FontLibrary() : atlas_("ui_glyphs", kAtlasSize, kAtlasSize) {
    // Glyphs are made at the size they are drawn, so no smaller level is ever read; leaving them
    // out also spares rebuilding them for the whole atlas whenever a glyph is added.
    atlas_.mipmaps = false;
    ResetAtlas();
}

FontLibrary::~FontLibrary() {
#ifndef __EMSCRIPTEN__
    if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
#endif
}

int FontLibrary::PixelSizeFor(float pixels) {
    // The quarter pixel of slack keeps a size just over a whole number from moving up: 20.2 gives
    // 20, but 20.3 gives 21. Above 40 sizes round up to multiples of 4 (41 gives 44), above 80 to
    // multiples of 16 (81 gives 96), within the limits 6 and 160.
    const int px = Mathf::Max(6, Mathf::CeilToInt(pixels - 0.25f));
    if (px <= 40) return px;
    if (px <= 80) return (px + 3) / 4 * 4;
    return Mathf::Min(160, (px + 15) / 16 * 16);
}

int FontLibrary::FindFace(std::string_view family, bool bold) {
    // Failed lookups are stored too, with face -1, so a missing font is searched for and warned
    // about once per family and weight.
    for (const FaceEntry& e : lookups_)
        if (e.bold == bold && e.family == family) return e.face;
    int index = -1;
    // Our own configuration rather than fontconfig's process-wide one, so that it is released.
#ifdef __EMSCRIPTEN__
    const std::string file = LocateFamily(config_, family, bold);
#else
    if (!config_) config_ = FcInitLoadConfigAndFonts();
    const std::string file = LocateFamily(static_cast<FcConfig*>(config_), family, bold);
#endif
    if (file.empty()) {
        Log::Warning("font family \"{}\" not found; its text is not drawn", family);
    } else {
        auto face = std::make_unique<Face>();
        std::ifstream in(file, std::ios::binary);
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (face->data.empty() || offset < 0 ||
            !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Log::Warning("font file \"{}\" could not be read; its text is not drawn", file);
        } else {
            index = static_cast<int>(faces_.size());
            faces_.push_back(std::move(face));
        }
    }
    lookups_.push_back({std::string(family), bold, index});
    return index;
}

FontMetrics FontLibrary::Metrics(int face, int pixelSize) const {
    const Face& f = *faces_[static_cast<size_t>(face)];
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const float s = f.Scale(pixelSize);
    return {ascent * s, descent * s, gap * s};
}

float FontLibrary::Kerning(int face, uint32_t left, uint32_t right, int pixelSize) const {
    const Face& f = *faces_[static_cast<size_t>(face)];
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left), static_cast<int>(right)) *
           f.Scale(pixelSize);
}

const GlyphInfo& FontLibrary::Glyph(int face, uint32_t codepoint, int pixelSize) {
    const uint64_t key = GlyphKey(face, codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphInfo g = Rasterise(face, codepoint, pixelSize);
    // Inserted only after Rasterise, which may have emptied the cache. The returned reference
    // survives later insertions but not that clearing, so don't hold it across another Glyph call.
    return glyphs_.emplace(key, g).first->second;
}

GlyphInfo FontLibrary::Rasterise(int face, uint32_t codepoint, int pixelSize) {
    const Face& f = *faces_[static_cast<size_t>(face)];
    const float s = f.Scale(pixelSize);
    const int cp = static_cast<int>(codepoint);
    GlyphInfo g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &advance, &bearing);
    g.advance = advance * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f.info, cp, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Blanks take no atlas space, but their advance is still returned and cached.
    if (w <= 0 || h <= 0) return g;  // spaces and other blanks

    int ax = 0, ay = 0;
    if (!Pack(w, h, ax, ay)) {
        // Full: start over. Labels notice the new generation and lay out again.
        ResetAtlas();
        glyphs_.clear();
        ++generation_;
        // Failing on an empty atlas means the glyph alone is too big for it; it is returned with
        // only its advance set.
        if (!Pack(w, h, ax, ay)) return g;
    }
    scratch_.assign(static_cast<size_t>(w) * h, 0);
    stbtt_MakeCodepointBitmap(&f.info, scratch_.data(), w, h, w, s, s, cp);
    // stb writes rows top-down; the texture is bottom-up.
    for (int row = 0; row < h; ++row) {
        // For h = 10 and ay = 2, source row 0 lands in texture row 11 and row 9 in row 2. Texels
        // are four bytes, and only the fourth, alpha, is written.
        uint8_t* dst =
            &atlas_.pixels[((static_cast<size_t>(ay) + h - 1 - row) * kAtlasSize + ax) * 4];
        const uint8_t* src = &scratch_[static_cast<size_t>(row) * w];
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
    }
    ++atlas_.revision;
    // The stb box has y pointing down from the baseline, so the two y values are negated and
    // swapped: y0 = -15, y1 = 3 becomes -3 to 15.
    g.box = Rect::MinMaxRect(static_cast<float>(x0), static_cast<float>(-y1),
                             static_cast<float>(x1), static_cast<float>(-y0));
    constexpr float inv = 1.0f / kAtlasSize;
    g.uv = {ax * inv, ay * inv, w * inv, h * inv};
    return g;
}

// Fills the atlas in shelves, left to right and then upwards, with the padding left of and below
// each glyph. A first glyph of 20 by 30 goes to (2, 2) and the next to x = 24; a new shelf after
// them would start its glyphs at y = 34. On failure x and y are left untouched.
bool FontLibrary::Pack(int w, int h, int& x, int& y) {
    if (shelfX_ + w + kPadding > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kAtlasSize || w + kPadding > kAtlasSize) return false;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    // The tallest glyph so far decides where the next shelf begins.
    shelfHeight_ = Mathf::Max(shelfHeight_, h);
    return true;
}

// Leaves glyphs_ and generation_ alone: once glyphs have been handed out, the caller has to clear
// the one and advance the other, as Rasterise does.
void FontLibrary::ResetAtlas() {
    // White everywhere so that filtering at glyph edges only ever blends alpha.
    for (size_t i = 0; i < atlas_.pixels.size(); i += 4) {
        atlas_.pixels[i] = atlas_.pixels[i + 1] = atlas_.pixels[i + 2] = 255;
        atlas_.pixels[i + 3] = 0;
    }
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++atlas_.revision;
}

}  // namespace engine
