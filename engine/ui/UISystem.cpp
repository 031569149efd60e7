/*
 * Drives the canvases through a frame and turns pointer samples into events for components. After
 * Update, samples from devices and scripts are matched by id to tracked pointer states, and Apply
 * compares each sample with its state to send enter, exit, down, drag, up and click. After
 * LateUpdate all active canvases are laid out again and the draw list is built from the result.
 * Canvases are held as plain pointers, so each must be unregistered before it goes away.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPlatform.h"

namespace engine {

namespace {

template <class Fn>
void Send(Component* c, Fn fn, const PointerEventData& data) {
    // A null component, or one that does not handle pointers, is skipped.
    if (auto* h = dynamic_cast<IPointerHandler*>(c)) (h->*fn)(data);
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
    // The sorted list outlives the layout that filled it, so the canvas has to leave it as well.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), canvas), sorted_.end());
}

void UISystem::SortCanvases() {
    // Insertion sort: stable (ties keep registration order) and allocation-free.
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Orders 2, 0, 2 become 0, 2, 2, with the two equal canvases still in registration order.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
}

void UISystem::RefreshScreenSize() {
    const Vector2 platform = PlatformScreenSize();
    if (platform == platformScreen_) return;
    // The first platform reading does not replace a size set beforehand; later changes do. With
    // 800x600 set and a 1280x720 window, 800x600 stays until the window is resized.
    if (!screenSet_ || platformScreen_.x >= 0) screen_ = platform;
    platformScreen_ = platform;
}

void UISystem::LayoutNow() {
    Layout(Reach::AllCanvases);
}

void UISystem::Layout(Reach reach) {
    RefreshScreenSize();
    SortCanvases();
    for (Canvas* c : sorted_)
        if (c->isActiveAndEnabled() && (reach == Reach::AllCanvases || !c->isWorldSpace()))
            UiLayout::LayoutCanvas(*c, screen_);
}

void UISystem::AfterUpdate() {
    ProcessPointers();
    Navigate();
}

void UISystem::AfterLateUpdate() {
    LayoutNow();
    // The outline follows a control that hid this frame to what is shown now.
    if (focusShown_) KeepFocusValid();
    // Layout has already run by now, so rects are current even when nothing is drawn.
    if (!PlatformWantsDrawList()) return;
    BuildDrawList();
    HandOver();
}

// ---- pointers --------------------------------------------------------------------------------

void UISystem::SetScriptedPointer(int id, const Vector2& pixels, bool down) {
    ScriptedPointer* slot = nullptr;
    for (ScriptedPointer& s : scripted_)
        if (s.inUse && s.id == id) slot = &s;
    // Only reached with effect when no slot holds this id. With all slots taken the call is
    // dropped. A slot keeps just its latest sample, so a press and its release need separate
    // pointer passes.
    for (ScriptedPointer& s : scripted_)
        if (!slot && !s.inUse) slot = &s;
    if (!slot) return;
    slot->inUse = true;
    slot->id = id;
    slot->sample = {id, pixels, down};
}

UISystem::PointerState* UISystem::FindPointer(int id) {
    for (PointerState& p : pointers_)
        if (p.inUse && p.id == id) return &p;
    return nullptr;
}

void UISystem::ProcessPointers() {
    int n = ReadDevicePointers(samples_.data(), kMaxPointers);
    for (ScriptedPointer& s : scripted_) {
        // A scripted pointer that does not fit this pass keeps its slot, so its release is not
        // lost.
        if (!s.inUse || n >= kMaxPointers) continue;
        samples_[static_cast<size_t>(n++)] = s.sample;
        if (!s.sample.down) s.inUse = false;  // the release is delivered once
    }
    NoticePointerUse(samples_.data(), n);
    bool tracking = false;
    for (const PointerState& p : pointers_) tracking = tracking || p.inUse;
    // With no samples the pass must still run while a pointer is tracked, so that its
    // disappearance is noticed.
    if (n == 0 && !tracking) return;
    // Hit tests need this frame's rectangles.
    Layout(Reach::ScreenCanvases);

    // Pointers that vanished without a release (a touch cancelled, a device gone).
    for (PointerState& p : pointers_) {
        if (!p.inUse) continue;
        bool seen = false;
        for (int i = 0; i < n; ++i) seen = seen || samples_[static_cast<size_t>(i)].id == p.id;
        if (seen) continue;
        Apply(p, {p.id, p.position, false}, false);
        // Apply leaves the mouse hovering after a release, so its exit is sent here. Other
        // pointers were already reset by Apply, which makes this do nothing for them.
        Hover(p, nullptr);
        p = PointerState{};
    }
    for (int i = 0; i < n; ++i) {
        const PointerSample& s = samples_[static_cast<size_t>(i)];
        PointerState* state = FindPointer(s.id);
        bool fresh = false;
        if (!state) {
            // The mouse is tracked while up because it can hover; another pointer starts only with
            // a press.
            if (!s.down && s.id != kMousePointer) continue;
            for (PointerState& p : pointers_)
                if (!state && !p.inUse) state = &p;
            if (!state) continue;
            *state = PointerState{};
            state->id = s.id;
            state->inUse = true;
            state->position = s.position;
            fresh = true;
        }
        Apply(*state, s, fresh);
    }
}

PointerEventData UISystem::EventFor(const PointerState& state, const Vector2& delta) const {
    return {state.id, state.position, state.pressPosition, delta};
}

void UISystem::Apply(PointerState& state, const PointerSample& sample, bool fresh) {
    // A new pointer has no earlier position to move from, so its delta is zero. Otherwise a move
    // from (100, 50) to (103, 50) gives (3, 0).
    const Vector2 delta = fresh ? Vector2{} : sample.position - state.position;
    state.position = sample.position;
    // Hover is updated before the press and release branches, since Press captures the hovered
    // component and Release compares against it.
    Hover(state, HandlerAt(sample.position));
    if (sample.down && !state.down) {
        state.down = true;
        state.pressPosition = sample.position;
        Press(state);
    } else if (sample.down && state.down) {
        // Drags go to the component that was pressed, even after the pointer has left it.
        if (delta != Vector2{} && state.pressed)
            Send(state.pressed.get(), &IPointerHandler::OnPointerDrag, EventFor(state, delta));
    } else if (!sample.down && state.down) {
        Release(state, true);
    }
    if (!sample.down && state.id != kMousePointer) {
        Hover(state, nullptr);  // a finger lifted is no longer over anything
        state = PointerState{};
    }
}

void UISystem::Press(PointerState& state) {
    state.pressed = state.hovered;
    if (Component* h = state.pressed.get())
        Send(h, &IPointerHandler::OnPointerDown, EventFor(state, {}));
}

void UISystem::Release(PointerState& state, bool click) {
    // The state is cleared before any event goes out, so handlers run with the press already
    // ended.
    state.down = false;
    Component* h = state.pressed.get();
    state.pressed = nullptr;
    if (!h) return;
    const PointerEventData data = EventFor(state, {});
    Send(h, &IPointerHandler::OnPointerUp, data);
    // Up goes to the pressed component wherever the pointer is, but a click also needs the pointer
    // to still be over it.
    if (!click || state.hovered.get() != h) return;
    // Before the click, which may hide the control or take its interactable flag away.
    if (auto* s = dynamic_cast<Selectable*>(h); s && s->IsInteractable())
        s->PlayClickSound(clickVolume_);
    Send(h, &IPointerHandler::OnPointerClick, data);
}

void UISystem::Hover(PointerState& state, Component* handler) {
    Component* old = state.hovered.get();
    if (old == handler) return;
    // The new target is stored before the events are sent, and the old one hears its exit before
    // the new one hears its enter.
    state.hovered = handler;
    const PointerEventData data = EventFor(state, {});
    if (old) Send(old, &IPointerHandler::OnPointerExit, data);
    if (handler) Send(handler, &IPointerHandler::OnPointerEnter, data);
}

}  // namespace engine
