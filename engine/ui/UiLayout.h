#pragma once
// The layout pass: places every element of a canvas inside its parent's rect, top-down, and
// passes CanvasGroup state down the tree.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/CanvasElements.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

class UiLayout {
  public:
    static void LayoutCanvas(Canvas& canvas, const Vector2& screen);
    // The object's RectTransform; one is added (stretching over the parent) when missing.
    static RectTransform& Rect(GameObject& obj);
    // An object that roots its own canvas (skipped while laying out or drawing its parent's).
    static bool RootsCanvas(const GameObject& obj);

  private:
    static void LayoutBelowRoot(std::vector<CanvasElements::Element>& elements);
    static void Place(RectTransform& rt, const Transform& t, const RectTransform& parent);
    static void ApplyGroup(RectTransform& rt, float alpha, bool interactable, bool raycasts);
};

}  // namespace engine
