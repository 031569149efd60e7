/*
 * Converts between the ways of stating an element's placement, and between its coordinate spaces.
 * The setters rewrite only the two offsets, from which position and size are derived on demand.
 * The coordinate methods use the stored results of the last layout pass, so a changed offset shows
 * in them only after the next one.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Layout results are not copied; a copy waits for its own pass.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      offsetMin(o.offsetMin),
      offsetMax(o.offsetMax),
      pivot(o.pivot),
      contentAnchoredPosition(o.contentAnchoredPosition),
      contentSizeDelta(o.contentSizeDelta) {}

Vector2 RectTransform::anchoredPosition() const {
    // offsetMin.x 10, width 100 and pivot 0.5 give 60.
    return offsetMin + Vector2::Scale(pivot, sizeDelta());
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    const Vector2 delta = p - anchoredPosition();
    offsetMin += delta;
    offsetMax += delta;
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    const Vector2 position = anchoredPosition();
    // Growing that width to 200 moves offsetMin.x to -40 and offsetMax.x to 160, with the pivot
    // still at 60.
    offsetMin = position - Vector2::Scale(pivot, size);
    offsetMax = offsetMin + size;
}

void RectTransform::ApplyContentPlacement() {
    // Only x is tested, so it decides for both components. Resetting to NaN afterwards makes a
    // repeated call harmless.
    if (!std::isnan(contentSizeDelta.x)) {
        SetSizeDelta(contentSizeDelta);
        contentSizeDelta = {kUnset, kUnset};
    }
    if (!std::isnan(contentAnchoredPosition.x)) {
        SetAnchoredPosition(contentAnchoredPosition);
        contentAnchoredPosition = {kUnset, kUnset};
    }
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Vector2 local[4] = {{rect_.xMin(), rect_.yMin()},
                              {rect_.xMin(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMin()}};
    const Canvas* c = canvas();
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = canvasMatrix_.MapPoint(local[i]);
        if (c && c->isWorldSpace())
            out[i] = c->transform()->localToWorldMatrix().MultiplyPoint3x4({p.x, p.y, 0});
        else
            out[i] = Vector3{p.x, p.y, 0} * (c ? c->scaleFactor() : 1.0f);
    }
}

Vector2 RectTransform::ScreenToLocal(const Vector2& px) const {
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // The matrix works in canvas units, so the scale is divided out first: pixel 300 at scale 2 is
    // unit 150.
    return canvasMatrix_.Inverse().MapPoint(px / scale);
}

Vector2 RectTransform::LocalToScreen(const Vector2& local) const {
    const Canvas* c = canvas();
    return canvasMatrix_.MapPoint(local) * (c ? c->scaleFactor() : 1.0f);
}

}  // namespace engine
