/*
 * Samples are matched by pointer id to states that live across frames, and the difference between
 * a state and its new sample decides which events go out. A frame runs Gather first, then Route
 * with the count it returned, since both work on the same sample buffer. Route ends the tracked
 * pointers that have no sample before it applies the rest. Applying a sample updates the hover
 * before the press state, because press and click both act on the hovered handler. Click runs the
 * same steps on a state of its own.
 */
#include "engine/ui/UiPointers.h"

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

template <class Fn>
void Send(Component* c, Fn fn, const PointerEventData& data) {
    if (auto* h = dynamic_cast<IPointerHandler*>(c)) (h->*fn)(data);
}

}  // namespace

// A known id updates its own slot, so a held pointer moves instead of a second one starting. A new
// id takes the first free slot; with all four taken the call does nothing.
void UiPointers::SetScripted(int id, const Vector2& pixels, bool down) {
    ScriptedPointer* slot = nullptr;
    for (ScriptedPointer& s : scripted_)
        if (s.inUse && s.id == id) slot = &s;
    for (ScriptedPointer& s : scripted_)
        if (!slot && !s.inUse) slot = &s;
    if (!slot) return;
    slot->inUse = true;
    slot->id = id;
    slot->sample = {id, pixels, down};
}

int UiPointers::Gather() {
    int n = ReadDevicePointers(samples_.data(), kMaxPointers);
    for (ScriptedPointer& s : scripted_) {
        // With the buffer full, a scripted pointer keeps its slot, so its release waits for a
        // later frame instead of being lost.
        if (!s.inUse || n >= kMaxPointers) continue;
        samples_[static_cast<size_t>(n++)] = s.sample;
        if (!s.sample.down) s.inUse = false;  // the release is delivered once
    }
    return n;
}

UiPointers::PointerState* UiPointers::Find(int id) {
    for (PointerState& p : pointers_)
        if (p.inUse && p.id == id) return &p;
    return nullptr;
}

void UiPointers::Route(int count) {
    bool tracking = false;
    for (const PointerState& p : pointers_) tracking = tracking || p.inUse;
    // A frame without samples still matters while a pointer is tracked: DropVanished has to end
    // it.
    if (count == 0 && !tracking) return;
    // Hit tests need this frame's rectangles.
    ui_.LayoutScreenCanvases();
    DropVanished(count);
    for (int i = 0; i < count; ++i) {
        const PointerSample& s = samples_[static_cast<size_t>(i)];
        if (PointerState* state = Find(s.id))
            Apply(*state, s, false);
        else if (PointerState* fresh = Track(s))
            Apply(*fresh, s, true);
    }
}

void UiPointers::DropVanished(int count) {
    for (PointerState& p : pointers_) {
        if (!p.inUse) continue;
        bool seen = false;
        for (int i = 0; i < count; ++i) seen = seen || samples_[static_cast<size_t>(i)].id == p.id;
        if (seen) continue;
        Apply(p, {p.id, p.position, false}, false);
        // Needed for the mouse, whose hover Apply keeps; a finger's state is already cleared by
        // then.
        Hover(p, nullptr);
        p = PointerState{};
    }
}

// A free slot for a pointer seen for the first time; a touch is tracked from its press, the
// mouse from anywhere.
UiPointers::PointerState* UiPointers::Track(const PointerSample& sample) {
    if (!sample.down && sample.id != kMousePointer) return nullptr;
    for (PointerState& p : pointers_) {
        if (p.inUse) continue;
        p = PointerState{};
        p.id = sample.id;
        p.inUse = true;
        p.position = sample.position;
        return &p;
    }
    return nullptr;
}

// The state is local, so a click takes no tracking slot and works with all of them in use. Route
// asks for a layout before its hit tests, Click does not; UiFocus calls LayoutNow before it
// submits.
void UiPointers::Click(int id, const Vector2& at) {
    PointerState state;
    state.id = id;
    state.inUse = true;
    state.position = at;
    Apply(state, {id, at, true}, true);
    Apply(state, {id, at, false}, false);
}

PointerEventData UiPointers::EventFor(const PointerState& state, const Vector2& delta) const {
    return {state.id, state.position, state.pressPosition, delta};
}

void UiPointers::Apply(PointerState& state, const PointerSample& sample, bool fresh) {
    // Taken before the position is overwritten: a move from (100, 50) to (130, 50) gives (30, 0).
    const Vector2 delta = fresh ? Vector2{} : sample.position - state.position;
    state.position = sample.position;
    Hover(state, ui_.HandlerAt(sample.position));
    if (sample.down && !state.down) {
        state.down = true;
        state.pressPosition = sample.position;
        Press(state);
    } else if (sample.down && state.down) {
        // Drags go to the handler that took the press, even after the pointer has left it.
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

void UiPointers::Press(PointerState& state) {
    state.pressed = state.hovered;
    if (Component* h = state.pressed.get())
        Send(h, &IPointerHandler::OnPointerDown, EventFor(state, {}));
}

void UiPointers::Release(PointerState& state, bool click) {
    state.down = false;
    Component* h = state.pressed.get();
    state.pressed = nullptr;
    if (!h) return;
    const PointerEventData data = EventFor(state, {});
    Send(h, &IPointerHandler::OnPointerUp, data);
    // Apply has already updated the hover for the release position, so a press dragged off its
    // handler ends with the up event and no click.
    if (!click || state.hovered.get() != h) return;
    // Before the click, which may hide the control or take its interactable flag away.
    if (auto* s = dynamic_cast<Selectable*>(h); s && s->IsInteractable())
        s->PlayClickSound(clickVolume_);
    Send(h, &IPointerHandler::OnPointerClick, data);
}

void UiPointers::Hover(PointerState& state, Component* handler) {
    Component* old = state.hovered.get();
    if (old == handler) return;
    state.hovered = handler;
    const PointerEventData data = EventFor(state, {});
    if (old) Send(old, &IPointerHandler::OnPointerExit, data);
    if (handler) Send(handler, &IPointerHandler::OnPointerEnter, data);
}

}  // namespace engine
