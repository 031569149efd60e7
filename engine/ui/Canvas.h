#pragma once
// The root of a tree of interface elements.
//
// Screen canvases (ScreenSpaceOverlay) cover the window. They are designed at a reference
// resolution (1280x720) and scaled to the window by the geometric mean of the width and height
// ratios (matchWidthOrHeight 0.5 blends the two in log space: 0 follows the width only, 1 the
// height only), so a 16:9 layout keeps its proportions on other aspect ratios without growing
// past either edge too far. Canvas units are window pixels divided by scaleFactor().
//
// World canvases (WorldSpace) are placed by their object's Transform: the canvas rect (its
// RectTransform's sizeDelta, around its pivot) is in canvas units, which the Transform's scale
// maps to world units (e.g. a 100x20 bar with scale 0.01 is 1 x 0.2 world units). They draw with
// the world and take no pointer input.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasElements.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
    BB_COMPONENT(Canvas)
  public:
    Canvas() = default;
    Canvas(const Canvas& o) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;  // screen canvases: higher draws in front and is hit first
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    Ref<GameObject> worldCamera;  // the camera a world canvas faces (kept for content)

    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // Window pixels per canvas unit (1 for world canvases); from the last layout pass.
    float scaleFactor() const { return scaleFactor_; }
    static float ComputeScale(const Vector2& screen, const Vector2& reference, float match);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiLayout;
    float scaleFactor_ = 1;
    CanvasElements elements_;
};

}  // namespace engine
