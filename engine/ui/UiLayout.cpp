/*
 * Sizes a canvas's root element, then walks the canvas's flat element list once and gives each
 * visited element a rect around its own pivot, a matrix into canvas space, and its combined group
 * state. Every element reads the finished results of its parent, so the root must be complete
 * before the walk starts and parents must come before children. A missing RectTransform is added
 * on the way and its pointer stored back into the list.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Maps an element's local space, whose origin is its pivot, into its parent's local space. The z
// components are dropped, so a turn about x or y shows as a shortened axis.
Affine2 LocalPlacement(const Transform& t, const Vector2& pivotPosition) {
    const Vector3& s = t.localScale();
    const Quaternion& q = t.localRotation();
    const Vector3& shift = t.localPosition();
    const Vector2 origin{pivotPosition.x + shift.x, pivotPosition.y + shift.y};
    // Most elements are not turned: the axes are the scaled unit axes, as the rotation below
    // would give them.
    if (q.x == 0 && q.y == 0 && q.z == 0) return Affine2::FromAxes({s.x, 0}, {0, s.y}, origin);
    // A quarter turn about z with scale (2, 1) gives the x axis (0, 2) and the y axis (-1, 0).
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    return Affine2::FromAxes({x.x, x.y}, {y.x, y.y}, origin);
}

}  // namespace

RectTransform& UiLayout::Rect(GameObject& obj) {
    if (RectTransform* rt = obj.GetComponent<RectTransform>()) return *rt;
    return *obj.AddComponent<RectTransform>();
}

// A disabled Canvas does not count, so its object is laid out as an ordinary element of the canvas
// above.
bool UiLayout::RootsCanvas(const GameObject& obj) {
    const Canvas* c = obj.GetComponent<Canvas>();
    return c && c->enabled();
}

void UiLayout::LayoutCanvas(Canvas& canvas, const Vector2& screen) {
    GameObject& obj = *canvas.gameObject();
    std::vector<CanvasElements::Element>& elements = canvas.elements_.Refresh(obj);
    if (!elements.front().rect) elements.front().rect = &Rect(obj);
    RectTransform& root = *elements.front().rect;
    root.ApplyContentPlacement();
    Vector2 size;
    if (canvas.isWorldSpace()) {
        canvas.scaleFactor_ = 1;
        size = root.sizeDelta();
    } else {
        canvas.scaleFactor_ =
            Canvas::ComputeScale(screen, canvas.referenceResolution, canvas.matchWidthOrHeight);
        // A 1920x1080 window at scale 1.5 gives a canvas of 1280x720 units.
        size = screen / canvas.scaleFactor_;
    }
    // The root's rect is relative to its pivot: 1280x720 with pivot (0.5, 0.5) starts at (-640,
    // -360), and the translation by (640, 360) brings that corner to (0, 0).
    const Vector2 below = Vector2::Scale(root.pivot, size);
    root.rect_ = {-below.x, -below.y, size.x, size.y};
    // Screen canvases sit with their lower-left corner at the window's; world canvases are
    // placed by their Transform, so their own space is canvas space.
    root.canvasMatrix_ = canvas.isWorldSpace() ? Affine2{} : Affine2::Translate(below);
    // Must be set before the walk below, since Place copies the handle from parent to child.
    if (root.canvas_.get() != &canvas) root.canvas_ = &canvas;
    const CanvasGroup* g = elements.front().group;
    // A disabled group acts like none: alpha 1 and both flags true.
    if (g && !g->enabled()) g = nullptr;
    ApplyGroup(root, g ? g->alpha : 1, !g || g->interactable, !g || g->blocksRaycasts);
    LayoutBelowRoot(elements);
}

// Top-down, so every parent is placed before its children; an inactive object or one rooting a
// canvas of its own is passed over with all it holds.
void UiLayout::LayoutBelowRoot(std::vector<CanvasElements::Element>& elements) {
    for (size_t i = 1; i < elements.size();) {
        GameObject& child = *elements[i].object;
        const Canvas* own = elements[i].canvas;
        if (!child.activeInHierarchy() || (own && own->enabled())) {
            // `end` is the index just past the subtree, so the children of a skipped element are
            // never visited and a visited element's parent already has its rect.
            i = elements[i].end;
            continue;
        }
        if (!elements[i].rect) elements[i].rect = &Rect(child);
        const CanvasElements::Element& e = elements[i];
        RectTransform& rt = *e.rect;
        const RectTransform& parent = *elements[e.parent].rect;
        Place(rt, *child.transform(), parent);
        const CanvasGroup* g = e.group;
        // Alpha multiplies, so 0.5 inside 0.5 gives 0.25. The flags are ANDed, so a group cannot
        // switch back on what one above it switched off.
        if (g && g->enabled())
            ApplyGroup(rt, parent.groupAlpha_ * g->alpha,
                       parent.groupInteractable_ && g->interactable,
                       parent.groupBlocksRaycasts_ && g->blocksRaycasts);
        else
            ApplyGroup(rt, parent.groupAlpha_, parent.groupInteractable_,
                       parent.groupBlocksRaycasts_);
        ++i;
    }
}

void UiLayout::Place(RectTransform& rt, const Transform& t, const RectTransform& parent) {
    rt.ApplyContentPlacement();
    const engine::Rect& p = parent.rect_;
    // For a parent spanning -100 to 100, anchors 0.25 and 0.75 with offsets 10 and -10 give lo =
    // -40 and hi = 40. With pivot 0.5 the pivot lands at 0 and the rect runs from -40 with width
    // 80.
    const Vector2 lo = p.min() + Vector2::Scale(rt.anchorMin, p.size()) + rt.offsetMin;
    const Vector2 hi = p.min() + Vector2::Scale(rt.anchorMax, p.size()) + rt.offsetMax;
    const Vector2 size = hi - lo;
    const Vector2 pivotPos = lo + Vector2::Scale(rt.pivot, size);
    rt.rect_ = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    // The right-hand matrix applies first: local to parent, then parent to canvas.
    rt.canvasMatrix_ = parent.canvasMatrix_ * LocalPlacement(t, pivotPos);
    if (rt.canvas_.token() != parent.canvas_.token()) rt.canvas_ = parent.canvas_;
}

void UiLayout::ApplyGroup(RectTransform& rt, float alpha, bool interactable, bool raycasts) {
    rt.groupAlpha_ = alpha;
    rt.groupInteractable_ = interactable;
    rt.groupBlocksRaycasts_ = raycasts;
}

}  // namespace engine
