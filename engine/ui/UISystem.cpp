/*
 * Keeps the list of canvases and drives each frame's interface work over it: pointer and key input
 * after Update, then layout and the draw list after LateUpdate. Layout also rebuilds the sorted
 * canvas list that hit tests walk, so Raycast and HandlerAt answer from the most recent layout and
 * find nothing before the first one. Both lists hold plain pointers, so a canvas has to be
 * unregistered before it is destroyed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPlatform.h"

namespace engine {

namespace {

// Children are in front of their parent and later siblings in front of earlier ones, so the
// search runs in reverse drawing order.
Graphic* HitSubtree(const GameObject& obj, const Vector2& point) {
    // An inactive object hides its whole subtree from the search.
    if (!obj.activeInHierarchy()) return nullptr;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt || !rt->laidOut() || !rt->groupBlocksRaycasts()) return nullptr;
    const auto& children = obj.transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const GameObject& child = *(*it)->gameObject();
        // The point is in this canvas's units, and Raycast visits canvases by sort order, so a
        // nested canvas is not searched from here.
        if (UiLayout::RootsCanvas(child)) continue;
        if (Graphic* g = HitSubtree(child, point)) return g;
    }
    for (const auto& c : obj.components()) {
        Graphic* g = AsGraphic(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // The parent's rect is not consulted for its children, so a child reaching outside its
        // parent can still be hit there.
        if (rt->rect().Contains(rt->canvasMatrix().Inverse().MapPoint(point))) return g;
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem() {
    canvases_.reserve(16);
    sorted_.reserve(16);
}

UISystem::~UISystem() = default;

void UISystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    // Raycast may run before the next layout rebuilds this list, so the pointer must go from here
    // too.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), canvas), sorted_.end());
}

void UISystem::SortCanvases() {
    // Insertion sort: stable (ties keep registration order) and allocation-free.
    sorted_.assign(canvases_.begin(), canvases_.end());
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
}

void UISystem::RefreshScreenSize() {
    const Vector2 platform = PlatformScreenSize();
    if (platform == platformScreen_) return;
    // A size set before the first platform reading survives it: with 800x600 set and 1280x720 read
    // first, 800x600 stays, and a later resize to 1920x1080 replaces it.
    if (!screenSet_ || platformScreen_.x >= 0) screen_ = platform;
    platformScreen_ = platform;
}

void UISystem::LayoutNow() {
    Layout(Reach::AllCanvases);
}

void UISystem::LayoutScreenCanvases() {
    Layout(Reach::ScreenCanvases);
}

void UISystem::Layout(Reach reach) {
    RefreshScreenSize();
    SortCanvases();
    for (Canvas* c : sorted_)
        if (c->isActiveAndEnabled() && (reach == Reach::AllCanvases || !c->isWorldSpace()))
            UiLayout::LayoutCanvas(*c, screen_);
}

void UISystem::AfterUpdate() {
    const int count = pointers_.Gather();
    focus_.NoticePointerUse(pointers_.samples(), count);
    pointers_.Route(count);
    focus_.Navigate();
}

void UISystem::AfterLateUpdate() {
    LayoutNow();
    // Runs after layout so that it sees this frame's rects, and before the focused control is read
    // for drawing.
    if (focus_.shown()) focus_.KeepValid();
    if (!PlatformWantsDrawList()) return;
    const Selectable* focused = focus_.shown() ? focus_.focused() : nullptr;
    BuildUiDrawList(sorted_, focused ? focused->gameObject() : nullptr, drawList_, shapes_, fonts_);
    HandDrawListToRenderer(&drawList_);
}

Graphic* UISystem::Raycast(const Vector2& pixels) const {
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
        const Canvas* c = *it;
        if (c->isWorldSpace() || !c->isActiveAndEnabled()) continue;
        // Window pixels become canvas units: at scale factor 2, pixel (600, 300) is tested as
        // (300, 150).
        if (Graphic* g = HitSubtree(*c->gameObject(), pixels / c->scaleFactor())) return g;
    }
    return nullptr;
}

// Only the front-most graphic counts: if neither it nor its ancestors up to the canvas have an
// enabled handler, the result is null, even with a control behind it.
Component* UISystem::HandlerAt(const Vector2& pixels) const {
    const Graphic* g = Raycast(pixels);
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<IPointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace engine
