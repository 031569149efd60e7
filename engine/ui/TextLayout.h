#pragma once
// Lays a UTF-8 string out in a rectangle: explicit line breaks, word wrapping at spaces (a word
// longer than the line is cut), and alignment of the block within the rect.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class FontLibrary;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextQuad {
    Rect pos;  // local units
    Rect uv;
};

struct TextLayoutParams {
    int face = -1;
    float fontSize = 14;  // local units per em
    int pixelSize = 14;   // rasterisation size
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

// Kept by the caller so repeated layouts reuse their storage.
struct TextLayoutScratch {
    std::vector<uint32_t> codepoints;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
};

// Replaces `out` with the glyph quads; returns the size of the laid out block.
Rect LayoutText(FontLibrary& fonts, std::string_view utf8, const TextLayoutParams& params,
                std::vector<TextQuad>& out, TextLayoutScratch& scratch);

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out);

}  // namespace engine
