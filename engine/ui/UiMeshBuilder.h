#pragma once
// Fills the frame's draw list: element quads are mapped to canvas space (then to window pixels
// on screen canvases) and consecutive quads sharing a texture share one batch.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Affine2.h"

namespace engine {

class UiShapes;
class FontLibrary;

class UiMeshBuilder {
  public:
    UiMeshBuilder(UiDrawList& list, UiShapes& shapes, FontLibrary& fonts)
        : list_(list), shapes_(shapes), fonts_(fonts) {}

    void BeginCanvas(int canvasIndex, float pixelsPerUnit);
    void BeginElement(const Affine2& canvasMatrix, float alpha);
    // Window pixels per local unit of the current element (for crisp text).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // One quad: `pos` in the element's local coordinates, `uv` in texture coordinates.
    void Quad(const Rect& pos, const Rect& uv, const Texture* texture, const Color& color);

    UiShapes& shapes() { return shapes_; }
    FontLibrary& fonts() { return fonts_; }

  private:
    UiDrawList& list_;
    UiShapes& shapes_;
    FontLibrary& fonts_;
    Affine2 matrix_;
    int canvas_ = 0;
    float canvasScale_ = 1;
    float pixelsPerUnit_ = 1;
    float alpha_ = 1;
};

// Narrows a quad to the x range [x0, x1] (or y range), cutting its texture coordinates to match.
// False when nothing is left.
bool ClipQuadX(Rect& pos, Rect& uv, float x0, float x1);
bool ClipQuadY(Rect& pos, Rect& uv, float y0, float y1);

}  // namespace engine
