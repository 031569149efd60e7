// Keyboard and gamepad use of the interface: the focus, its moves between controls, "Submit"
// and "Cancel".
#include "engine/ui/UiFocus.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/ui/CancelAction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointers.h"

namespace engine {

namespace {

constexpr float kAxisPress = 0.5f;  // a stick pushed this far counts as a press

// The bounds of the element's corners, in window pixels.
Rect ScreenBounds(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Hierarchy order: a parent before its children, earlier siblings first.
template <class Fn>
void ForEachSelectable(const GameObject& obj, Fn& fn) {
    if (!obj.activeInHierarchy()) return;
    for (const auto& c : obj.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get())) fn(*s);
    for (Transform* t : obj.transform()->children()) {
        const GameObject& child = *t->gameObject();
        if (!UiLayout::RootsCanvas(child)) ForEachSelectable(child, fn);
    }
}

// Reverse hierarchy order: the latest (deepest, last sibling) first.
CancelAction* FrontCancelAction(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return nullptr;
    const auto& children = obj.transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const GameObject& child = *(*it)->gameObject();
        if (UiLayout::RootsCanvas(child)) continue;
        if (CancelAction* a = FrontCancelAction(child)) return a;
    }
    const auto& components = obj.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (auto* a = dynamic_cast<CancelAction*>(it->get()); a && a->isActiveAndEnabled())
            return a;
    return nullptr;
}

// How far `to` lies from `from` going in `dir` (lower is nearer); negative when it is not ahead.
// Sideways distance costs double, so the next control in line beats a nearer diagonal one.
float DirectionScore(const Vector2& from, const Vector2& to, const Vector2& dir, bool& inCone) {
    const Vector2 d = to - from;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 0.5f) return -1;
    const float side = std::fabs(d.x * dir.y - d.y * dir.x);
    inCone = side <= along;  // within 45 degrees of the direction
    return along + 2 * side;
}

}  // namespace

bool UiFocus::CanFocus(const Selectable& s) const {
    if (!s.navigable || !s.IsInteractable()) return false;
    const RectTransform* rt = s.GetComponent<RectTransform>();
    if (!rt || !rt->laidOut() || rt->groupAlpha() <= 0) return false;
    const Canvas* canvas = rt->canvas();
    if (!canvas->isActiveAndEnabled() || canvas->isWorldSpace()) return false;
    const Rect r = ScreenBounds(*rt);
    const Vector2 c = r.center();
    const Vector2& screen = ui_.screenSize();
    if (r.width <= 0 || r.height <= 0 || c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y)
        return false;
    return ui_.HandlerAt(c) == &s;
}

void UiFocus::Set(Selectable* control) {
    focus_ = control;
    focusOnShow_ = nullptr;
}

void UiFocus::WhenShown(Selectable* control) {
    focusOnShow_ = control;
}

void UiFocus::NoticePointerUse(const PointerSample* samples, int count) {
    bool used = false;
    touching_ = false;
    for (int i = 0; i < count; ++i) {
        const PointerSample& s = samples[i];
        if (s.id != kMousePointer) {
            used = true;
            touching_ = touching_ || s.down;
            continue;
        }
        used = used || s.down || (mouse_.x >= 0 && s.position != mouse_);
        mouse_ = s.position;
    }
    if (used) shown_ = false;
}

Selectable* UiFocus::FirstOnFrontCanvas() const {
    for (auto it = ui_.canvases().rbegin(); it != ui_.canvases().rend(); ++it) {
        const Canvas* c = *it;
        if (c->isWorldSpace() || !c->isActiveAndEnabled()) continue;
        Selectable *first = nullptr, *marked = nullptr;
        auto visit = [&](Selectable& s) {
            // Past the first, only the first marked one still matters.
            if ((first && (marked || !s.selectOnShow)) || !CanFocus(s)) return;
            if (!first) first = &s;
            if (s.selectOnShow) marked = &s;
        };
        ForEachSelectable(*c->gameObject(), visit);
        if (first) return marked ? marked : first;
    }
    return nullptr;
}

void UiFocus::KeepValid() {
    if (Selectable* wanted = focusOnShow_.get()) {
        if (!wanted->isActiveAndEnabled()) {
            focusOnShow_ = nullptr;
        } else if (CanFocus(*wanted)) {
            focus_ = wanted;
            focusOnShow_ = nullptr;
        }
    }
    if (Selectable* f = focus_.get(); f && CanFocus(*f)) return;
    focus_ = FirstOnFrontCanvas();
}

void UiFocus::Navigate() {
    const float h = Input::GetAxisRaw("Horizontal");
    const float v = Input::GetAxisRaw("Vertical");
    int x = 0, y = 0;
    if (std::fabs(h) >= std::fabs(v) && std::fabs(h) >= kAxisPress) x = h > 0 ? 1 : -1;
    if (std::fabs(v) > std::fabs(h) && std::fabs(v) >= kAxisPress) y = v > 0 ? 1 : -1;

    const bool step = Step(x, y);
    const bool submit = Input::GetButtonDown("Submit");
    if (step || submit) {
        ui_.LayoutNow();
        KeepValid();
        // The first press after pointer use only shows where the focus is: nothing unseen is
        // moved from or pressed.
        if (!shown_)
            shown_ = focus_.get() != nullptr;
        else if (step)
            Move(x, y);
        else
            Submit();
    }
    if (Input::GetButtonDown("Cancel")) Cancel();
}

// A new direction moves at once; one held moves again after a delay, then steadily.
bool UiFocus::Step(int x, int y) {
    const double now = Time::unscaledTime();
    if (touching_) {
        // Directions a finger gives through a touch stick steer the game, not the focus.
        heldX_ = x;
        heldY_ = y;
        return false;
    }
    if (x != heldX_ || y != heldY_) {
        heldX_ = x;
        heldY_ = y;
        repeatAt_ = now + kRepeatDelay;
        return x != 0 || y != 0;
    }
    if ((x != 0 || y != 0) && now >= repeatAt_) {
        repeatAt_ = now + kRepeatPeriod;
        return true;
    }
    return false;
}

void UiFocus::Move(int x, int y) {
    const Selectable* from = focus_.get();
    if (!from) return;
    const Vector2 origin = ScreenBounds(*from->GetComponent<RectTransform>()).center();
    const Vector2 dir{static_cast<float>(x), static_cast<float>(y)};
    for (auto it = ui_.canvases().rbegin(); it != ui_.canvases().rend(); ++it) {
        const Canvas* c = *it;
        if (c->isWorldSpace() || !c->isActiveAndEnabled()) continue;
        bool any = false;
        Selectable *best = nullptr, *bestOutside = nullptr;
        float score = 0, scoreOutside = 0;
        auto visit = [&](Selectable& s) {
            if (!CanFocus(s)) return;
            any = true;
            if (&s == from) return;
            bool inCone = false;
            const Rect r = ScreenBounds(*s.GetComponent<RectTransform>());
            const float d = DirectionScore(origin, r.center(), dir, inCone);
            if (d < 0) return;
            Selectable*& pick = inCone ? best : bestOutside;
            float& pickScore = inCone ? score : scoreOutside;
            if (!pick || d < pickScore) {
                pick = &s;
                pickScore = d;
            }
        };
        ForEachSelectable(*c->gameObject(), visit);
        if (!any) continue;
        if (Selectable* to = best ? best : bestOutside) focus_ = to;
        return;
    }
}

// Through the pointer path, so the control sees the press, release and click a tap gives it.
void UiFocus::Submit() {
    Selectable* s = focus_.get();
    if (!s) return;
    const Vector2 centre = ScreenBounds(*s->GetComponent<RectTransform>()).center();
    pointers_.Click(kSubmitPointer, centre);
}

void UiFocus::Cancel() {
    for (auto it = ui_.canvases().rbegin(); it != ui_.canvases().rend(); ++it) {
        if (!(*it)->isActiveAndEnabled()) continue;
        if (CancelAction* a = FrontCancelAction(*(*it)->gameObject())) {
            a->Cancel();
            return;
        }
    }
}

}  // namespace engine
