#pragma once
// Everything the game can read from the input system in one frame, as latched at its start:
// held keys and buttons, sticks, the pointer, the touches, and what the automation script held
// by name. Recording these per frame and feeding them back (InputSystem::SetFrameFeed) replays a
// run exactly; edges (pressed/released) follow from consecutive frames.
#include <array>
#include <vector>

#include "engine/input/DeviceState.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"

namespace engine {

struct FrameInput {
    // A named axis held by the script replaces its sources with `raw` (dead zone applied).
    struct ScriptedAxis {
        bool scripted = false;
        float raw = 0;
        bool operator==(const ScriptedAxis&) const = default;
    };
    // A named button: sources and script together, and the script alone.
    struct NamedButton {
        bool held = false;
        bool scriptHeld = false;
        bool operator==(const NamedButton&) const = default;
    };

    std::array<bool, kKeyCodeCount> keys{};
    std::array<bool, kMouseButtonCount> mouse{};
    std::array<bool, kGamepadButtonCount> padButtons{};
    std::array<float, kGamepadAxisCount> padAxes{};
    Vector2 pointer;
    Vector2 pointerDelta;
    int touchCount = 0;
    std::array<Touch, TouchTracker::kMaxTouches> touches{};
    // In the input map's order; they grow only when the map does.
    std::vector<ScriptedAxis> axes;
    std::vector<NamedButton> buttons;
};

}  // namespace engine
