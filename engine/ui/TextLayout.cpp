/*
 * Converts UTF-8 text into positioned glyph quads. LayoutText decodes the string into code points,
 * BreakLines cuts those into index ranges and measures them, and a final pass places each line
 * from its alignment. Measuring and placing must use the same advances and kerning, or centred and
 * right-aligned lines drift from their computed widths. Vertical positions grow upwards, so later
 * lines have smaller y.
 */
#include "engine/ui/TextLayout.h"

#include "engine/math/Mathf.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last byte of the sequence, at i + extra, must lie inside the string. On failure only
        // one byte is skipped, so decoding resumes at the very next one.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);  // stray or truncated byte
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1, C3 & 1F gives
        // 3, and (3 << 6) | 29 gives E9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

namespace {

struct Measure {
    FontLibrary& fonts;
    const TextLayoutParams& p;
    float unit;  // local units per rasterised pixel

    // A prev of 0 marks the first code point of a line, which gets no kerning.
    float Advance(uint32_t prev, uint32_t c) const {
        float a = fonts.Glyph(p.face, c, p.pixelSize).advance;
        if (prev) a += fonts.Kerning(p.face, prev, c, p.pixelSize);
        return a * unit;
    }
    // Trailing spaces are left out, so a right-aligned or centred line is placed by its last
    // visible glyph.
    float Width(const std::vector<uint32_t>& cps, size_t begin, size_t end) const {
        while (end > begin && cps[end - 1] == ' ') --end;
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += Advance(i > begin ? cps[i - 1] : 0, cps[i]);
        return w;
    }
};

// Ranges are half-open and leave out the newline or space they break at. With advances of 10 and a
// maximum of 35, "ab cd" reaches 40 at c, so it becomes {0, 2} and {3, 5}.
void BreakLines(const Measure& m, const std::vector<uint32_t>& cps, float maxWidth,
                std::vector<TextLayoutScratch::Line>& lines) {
    lines.clear();
    const size_t none = static_cast<size_t>(-1);
    size_t start = 0, lastSpace = none;
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t c = cps[i];
        if (c == '\n') {
            lines.push_back({start, i, 0});
            start = i + 1;
            width = 0;
            lastSpace = none;
            continue;
        }
        float adv = m.Advance(i > start ? cps[i - 1] : 0, c);
        // A space never starts a new line; it may hang over the edge. Requiring i > start puts at
        // least one code point on each wrapped line, even in a rect narrower than a glyph.
        if (m.p.wrap && c != ' ' && i > start && width + adv > maxWidth) {
            if (lastSpace != none) {
                lines.push_back({start, lastSpace, 0});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i, 0});  // one word wider than the line: cut it
                start = i;
            }
            lastSpace = none;
            // The part of the word already passed moves to the new line, so its width is measured
            // again from the new start.
            width = m.Width(cps, start, i);
            adv = m.Advance(i > start ? cps[i - 1] : 0, c);
        }
        if (c == ' ') lastSpace = i;
        width += adv;
    }
    // Added even when empty, so there is at least one line and n - 1 in LayoutText cannot wrap
    // around.
    lines.push_back({start, cps.size(), 0});
    for (auto& line : lines) line.width = m.Width(cps, line.begin, line.end);
}

}  // namespace

Rect LayoutText(FontLibrary& fonts, std::string_view utf8, const TextLayoutParams& p,
                std::vector<TextQuad>& out, TextLayoutScratch& scratch) {
    out.clear();
    if (p.face < 0 || p.pixelSize <= 0) return {};
    // At font size 14 rasterised at 28 pixels, unit is 0.5.
    const Measure m{fonts, p, p.fontSize / static_cast<float>(p.pixelSize)};
    DecodeUtf8(utf8, scratch.codepoints);
    const auto& cps = scratch.codepoints;
    BreakLines(m, cps, p.rect.width, scratch.lines);

    const FontMetrics fm = fonts.Metrics(p.face, p.pixelSize);
    const float ascent = fm.ascent * m.unit, descent = fm.descent * m.unit;
    const float lineHeight = (fm.ascent - fm.descent + fm.lineGap) * m.unit * p.lineSpacing;
    const size_t n = scratch.lines.size();
    // Line spacing stretches only the gaps between baselines, so a single line has the same height
    // at any spacing.
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(n - 1);
    // This relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(p.alignment) % 3;  // left, center, right
    const int row = static_cast<int>(p.alignment) / 3;     // upper, middle, lower
    float top = p.rect.yMax();
    if (row == 1) top = p.rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = p.rect.yMin() + blockHeight;

    float xMin = Mathf::Infinity, xMax = Mathf::NegativeInfinity;
    for (size_t li = 0; li < n; ++li) {
        const auto& line = scratch.lines[li];
        const float baseline = top - ascent - lineHeight * static_cast<float>(li);
        float x = p.rect.xMin();
        if (column == 1) x = p.rect.center().x - line.width * 0.5f;
        if (column == 2) x = p.rect.xMax() - line.width;
        xMin = Mathf::Min(xMin, x);
        xMax = Mathf::Max(xMax, x + line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin)
                x += fonts.Kerning(p.face, cps[i - 1], cps[i], p.pixelSize) * m.unit;
            const GlyphInfo& g = fonts.Glyph(p.face, cps[i], p.pixelSize);
            // Glyphs without a box, such as blanks, add no quad but still advance x.
            if (g.box.width > 0)
                out.push_back({{x + g.box.x * m.unit, baseline + g.box.y * m.unit,
                                g.box.width * m.unit, g.box.height * m.unit},
                               g.uv});
            x += g.advance * m.unit;
        }
    }
    return Rect::MinMaxRect(xMin, top - blockHeight, xMax, top);
}

}  // namespace engine
