#pragma once
// Placement of an interface element inside its parent's rectangle.
//
// The corners are tied to anchor points of the parent rect (anchorMin/anchorMax, 0..1) plus pixel
// offsets (offsetMin: lower-left corner, offsetMax: upper-right corner). The pivot (0..1 of the
// own rect) is the point the Transform's local scale and rotation turn about; the Transform's
// local x/y add a shift on top (animated elements move, scale and rotate that way).
//
// A new RectTransform stretches over its whole parent (anchors 0..1, zero offsets).
// UISystem lays every canvas out top-down once per frame; the results below are from that pass.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Affine2.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    BB_COMPONENT(RectTransform)
  public:
    RectTransform() = default;
    RectTransform(const RectTransform& o);

    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    Vector2 pivot{0.5f, 0.5f};
    // Content may place an element by anchoredPosition and sizeDelta instead of offsets; these
    // hold such values (NaN: not given) until they are folded into the offsets.
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    Vector2 contentAnchoredPosition{kUnset, kUnset};
    Vector2 contentSizeDelta{kUnset, kUnset};

    // Size relative to the anchor span (offsetMax - offsetMin).
    Vector2 sizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(const Vector2& size);  // keeps anchoredPosition
    // The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);  // keeps sizeDelta
    void Awake() override { ApplyContentPlacement(); }
    void ApplyContentPlacement();

    // Results of the last layout pass. The local rect is relative to the pivot.
    Rect rect() const { return rect_; }
    // Local (pivot-relative) coordinates to canvas units: lower-left origin on screen canvases,
    // the canvas object's own space on world canvases.
    const Affine2& canvasMatrix() const { return canvasMatrix_; }
    // Corners lower-left, upper-left, upper-right, lower-right: window pixels on screen canvases,
    // world coordinates on world canvases.
    void GetWorldCorners(Vector3 out[4]) const;
    // Window pixels (screen canvases) to local coordinates and back.
    Vector2 ScreenToLocal(const Vector2& px) const;
    Vector2 LocalToScreen(const Vector2& local) const;
    Canvas* canvas() const { return canvas_.get(); }
    bool laidOut() const { return canvas_.get() != nullptr; }
    // The CanvasGroup state inherited from above (alpha product, interactable, raycasts).
    float groupAlpha() const { return groupAlpha_; }
    bool groupInteractable() const { return groupInteractable_; }
    bool groupBlocksRaycasts() const { return groupBlocksRaycasts_; }

  private:
    friend class UiLayout;
    Rect rect_;
    Affine2 canvasMatrix_;
    Ref<Canvas> canvas_;
    float groupAlpha_ = 1;
    bool groupInteractable_ = true;
    bool groupBlocksRaycasts_ = true;
};

}  // namespace engine
