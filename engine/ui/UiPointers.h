#pragma once
// Pointer routing: the frame's pointers, from the input devices and from scripts, become the
// enter, exit, press, drag, release and click events of the components under them. A press goes
// to the front-most pointer handler under the pointer; the click follows only when the release
// is over that same handler.
#include <array>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerSample.h"

namespace engine {

class Component;
class UISystem;

class UiPointers {
  public:
    static constexpr int kMaxPointers = 12;

    // `ui` finds the handler under a pointer and lays the canvases out for the hit tests.
    explicit UiPointers(UISystem& ui) : ui_(ui) {}
    UiPointers(const UiPointers&) = delete;
    UiPointers& operator=(const UiPointers&) = delete;

    // A pointer driven by a script (tests, automation): it acts like a touch with this id,
    // held down while `down` until set up again. Read on the next pointer pass.
    void SetScripted(int id, const Vector2& pixels, bool down);

    // This frame's samples from the devices and the scripts; how many there are.
    int Gather();
    const PointerSample* samples() const { return samples_.data(); }
    // Sends the events of the `count` samples Gather read.
    void Route(int count);

    // A press and a release at `at`, right now, through the ordinary events: the click's effects
    // are there when this returns. `id` names the pointer in the events.
    void Click(int id, const Vector2& at);

    // The volume of the controls' click sounds (0..1).
    void SetClickVolume(float volume) { clickVolume_ = volume; }
    float clickVolume() const { return clickVolume_; }

  private:
    struct PointerState {
        int id = 0;
        bool inUse = false;
        bool down = false;
        Vector2 position, pressPosition;
        Ref<Component> pressed, hovered;
    };
    struct ScriptedPointer {
        int id = 0;
        bool inUse = false;
        PointerSample sample;
    };

    // Pointers that vanished without a release (a touch cancelled, a device gone).
    void DropVanished(int count);
    void Apply(PointerState& state, const PointerSample& sample, bool fresh);
    void Press(PointerState& state);
    void Release(PointerState& state, bool click);
    void Hover(PointerState& state, Component* handler);
    PointerState* Find(int id);
    PointerState* Track(const PointerSample& sample);
    PointerEventData EventFor(const PointerState& state, const Vector2& delta) const;

    UISystem& ui_;
    std::array<PointerState, kMaxPointers> pointers_{};
    std::array<PointerSample, kMaxPointers> samples_{};
    std::array<ScriptedPointer, 4> scripted_{};
    float clickVolume_ = 1;
};

}  // namespace engine
