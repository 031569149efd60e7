#pragma once
// A text label drawn with a system font ("DejaVu Sans" by default, through fontconfig).
// The glyph quads are laid out again only when the text, size, font, rect or pixel scale change.
// A font family that cannot be found is reported once and its labels are not drawn.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class FontLibrary;

class Text final : public Graphic {
    BB_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }
    Text(const Text& o) = default;

    std::string text;
    int fontSize = 14;  // canvas units per em
    std::string font = "DejaVu Sans";
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap at the rect's width; otherwise lines run over
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor = Color::black();
    Vector2 outlineDistance{1, -1};

    void SetText(std::string_view s) { text = s; }
    // Bounds of the laid out text in local units, from the last frame it was drawn.
    const Rect& textBounds() const { return bounds_; }

    void Populate(UiMeshBuilder& mesh) override;

  private:
    bool NeedsLayout(const FontLibrary& fonts, const Rect& rect, int pixelSize) const;
    void Layout(FontLibrary& fonts, const Rect& rect, int pixelSize);

    std::vector<TextQuad> quads_;
    TextLayoutScratch scratch_;
    Rect bounds_;
    int face_ = -1;
    // What the quads were built from.
    std::string builtText_, builtFont_;
    Rect builtRect_;
    int builtFontSize_ = 0, builtPixelSize_ = 0;
    bool builtBold_ = false, builtWrap_ = true, built_ = false;
    TextAnchor builtAlignment_ = TextAnchor::UpperLeft;
    float builtLineSpacing_ = 1;
    const FontLibrary* builtFonts_ = nullptr;
    uint32_t builtGeneration_ = 0;
};

}  // namespace engine
