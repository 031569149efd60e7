/*
 * Draws a label by turning its string into textured quads for the mesh builder. Populate derives
 * the raster size from the canvas scale, NeedsLayout compares the current inputs with the recorded
 * ones, and Layout rebuilds the cached quads and records what they came from. Colours and the
 * outline are applied while drawing, so changing them needs no new layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

// Each property that Layout passes on must be compared here and recorded there, or labels keep
// stale quads. The generation counts too, because the stored texture coordinates belong to one
// state of the atlas.
bool Text::NeedsLayout(const FontLibrary& fonts, const Rect& rect, int pixelSize) const {
    return !built_ || builtFonts_ != &fonts || builtGeneration_ != fonts.generation() ||
           builtText_ != text || builtFont_ != font || builtBold_ != bold ||
           builtFontSize_ != fontSize || builtPixelSize_ != pixelSize || builtRect_ != rect ||
           builtAlignment_ != alignment || builtWrap_ != wrap || builtLineSpacing_ != lineSpacing;
}

void Text::Layout(FontLibrary& fonts, const Rect& rect, int pixelSize) {
    // A failed lookup is kept like a good one, so a missing font is not searched for again when
    // only the text or rect changes.
    if (!built_ || builtFonts_ != &fonts || builtFont_ != font || builtBold_ != bold)
        face_ = fonts.FindFace(font, bold);
    TextLayoutParams p;
    p.face = face_;
    p.fontSize = static_cast<float>(fontSize);
    p.pixelSize = pixelSize;
    p.rect = rect;
    p.alignment = alignment;
    p.wrap = wrap;
    p.lineSpacing = lineSpacing;
    // A full atlas starts over while glyphs are added; lay out once more on the fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = fonts.generation();
        bounds_ = LayoutText(fonts, text, p, quads_, scratch_);
        if (fonts.generation() == generation) break;
    }
    built_ = true;
    builtFonts_ = &fonts;
    builtGeneration_ = fonts.generation();
    builtText_ = text;
    builtFont_ = font;
    builtBold_ = bold;
    builtFontSize_ = fontSize;
    builtPixelSize_ = pixelSize;
    builtRect_ = rect;
    builtAlignment_ = alignment;
    builtWrap_ = wrap;
    builtLineSpacing_ = lineSpacing;
}

void Text::Populate(UiMeshBuilder& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0) return;
    FontLibrary& fonts = mesh.fonts();
    const int pixelSize =
        FontLibrary::PixelSizeFor(static_cast<float>(fontSize) * mesh.pixelsPerUnit());
    if (NeedsLayout(fonts, rt->rect(), pixelSize)) Layout(fonts, rt->rect(), pixelSize);
    if (face_ < 0) return;

    const Texture* atlas = fonts.atlas();
    const Color c = drawColor();
    if (outline) {
        Color oc = outlineColor;
        // The outline fades with the text: alpha 0.8 under a draw alpha of 0.5 gives 0.4.
        oc.a *= c.a;
        const Vector2 d = outlineDistance;
        // One copy goes to each diagonal; they are emitted before the main quads so that the text
        // lies on top.
        const Vector2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (const Vector2& s : shifts)
            for (const TextQuad& q : quads_)
                mesh.Quad({q.pos.x + s.x, q.pos.y + s.y, q.pos.width, q.pos.height}, q.uv, atlas,
                          oc);
    }
    for (const TextQuad& q : quads_) mesh.Quad(q.pos, q.uv, atlas, c);
}

}  // namespace engine
