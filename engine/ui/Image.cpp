/*
 * Turns an image's settings into coloured quads for the mesh builder. Populate takes the laid-out
 * rectangle, narrows it to the texture's aspect if asked, and works out which part a fill leaves
 * visible. One quad, or up to nine for an untextured rounded rectangle, is then clipped to that
 * part together with its uv, so a partial fill cuts the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

namespace {

// Shrinks `r` around its centre to the texture's aspect ratio.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    float w = r.width, h = r.height;
    // A 200 by 100 rectangle with aspect 1 becomes 100 by 100, moved in by 50 on the left.
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    const Vector2 c = r.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace

void Image::Populate(UiMeshBuilder& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Texture* tex = texture ? texture.get() : mesh.shapes().Get(shape);
    Rect r = rt->rect();
    if (preserveAspect && tex && tex->height > 0)
        r = FitAspect(r, static_cast<float>(tex->width) / static_cast<float>(tex->height));

    // The part that is shown.
    Rect shown = r;
    if (type == ImageType::Filled) {
        const float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            shown.width = r.width * f;
            // With width 200 and fill 0.25 from the right, the shown part is 50 wide and starts at
            // 150.
            if (fillOrigin == 1) shown.x = r.xMax() - shown.width;
        } else {
            shown.height = r.height * f;
            if (fillOrigin == 1) shown.y = r.yMax() - shown.height;
        }
    }

    const Color c = drawColor();
    const bool sliced = !texture && shape == ImageShape::RoundedRect;
    if (!sliced) {
        Rect pos = r, uv{0, 0, 1, 1};
        if (ClipQuadX(pos, uv, shown.xMin(), shown.xMax()) &&
            ClipQuadY(pos, uv, shown.yMin(), shown.yMax()))
            mesh.Quad(pos, uv, tex, c);
        return;
    }
    // Nine slices of the circle: quarter circles in the corners, stretched centre between.
    const float k =
        Mathf::Max(0.0f, Mathf::Min(cornerRadius, Mathf::Min(r.width, r.height) * 0.5f));
    // k is capped at half the shorter side so that opposite corners never overlap.
    const float xs[4] = {r.xMin(), r.xMin() + k, r.xMax() - k, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + k, r.yMax() - k, r.yMax()};
    // The middle slices span no uv range, so they stretch the circle's centre line.
    const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect pos = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            Rect uv = Rect::MinMaxRect(us[i], us[j], us[i + 1], us[j + 1]);
            if (pos.width <= 0 || pos.height <= 0) continue;
            if (ClipQuadX(pos, uv, shown.xMin(), shown.xMax()) &&
                ClipQuadY(pos, uv, shown.yMin(), shown.yMax()))
                mesh.Quad(pos, uv, tex, c);
        }
}

}  // namespace engine
