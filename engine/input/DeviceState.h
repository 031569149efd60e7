#pragma once
// What the keyboard, mouse and controllers say, both as events left it (between frames) and as
// latched for the current frame. Shared by the input system and the named-input evaluator.
#include <array>

#include "engine/input/ButtonLatch.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

inline constexpr int kMouseButtonCount = 3;

struct DeviceState {
    std::array<ButtonLatch, kKeyCodeCount> keys;
    std::array<ButtonLatch, kMouseButtonCount> mouse;
    std::array<ButtonLatch, kGamepadButtonCount> padButtons;  // held on any controller
    std::array<float, kGamepadAxisCount> padAxes{};           // this frame, strongest controller

    Vector2 pointer;       // latest, pixels from the lower-left corner
    Vector2 pendingDelta;  // pointer movement since the last frame
    Vector2 framePointer;  // this frame
    Vector2 framePointerDelta;

    const ButtonLatch* Key(KeyCode k) const {
        const int i = static_cast<int>(k);
        return (i > 0 && i < kKeyCodeCount) ? &keys[static_cast<size_t>(i)] : nullptr;
    }
    ButtonLatch* Key(KeyCode k) {
        return const_cast<ButtonLatch*>(static_cast<const DeviceState*>(this)->Key(k));
    }
    const ButtonLatch* Mouse(int b) const {
        return (b >= 0 && b < kMouseButtonCount) ? &mouse[static_cast<size_t>(b)] : nullptr;
    }
    ButtonLatch* Mouse(int b) {
        return const_cast<ButtonLatch*>(static_cast<const DeviceState*>(this)->Mouse(b));
    }
    const ButtonLatch* Pad(GamepadButton b) const {
        const int i = static_cast<int>(b);
        return (i >= 0 && i < kGamepadButtonCount) ? &padButtons[static_cast<size_t>(i)] : nullptr;
    }
    float PadAxis(GamepadAxis a) const {
        const int i = static_cast<int>(a);
        return (i >= 0 && i < kGamepadAxisCount) ? padAxes[static_cast<size_t>(i)] : 0.0f;
    }
};

}  // namespace engine
