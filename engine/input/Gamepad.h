#pragma once
// Game controller sticks, triggers and buttons, named as in the input map ("leftx", "a", ...).
#include <string_view>

namespace engine {

// Sticks read -1..1 with up and right positive; triggers read 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Face buttons by position on the common layout: A south, B east, X west, Y north.
enum class GamepadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger". Count when unknown.
GamepadAxis GamepadAxisFromName(std::string_view name);
// "a" (or "south"), "b" ("east"), "x" ("west"), "y" ("north"), "back", "guide", "start",
// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
// "dpright". Count when unknown.
GamepadButton GamepadButtonFromName(std::string_view name);

}  // namespace engine
