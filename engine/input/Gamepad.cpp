/*
 * Turns the controller names used in the input map into enum values by scanning two constant
 * tables. Lookups are exact and case-sensitive, and a name in neither table gives the enum's Count
 * value, which callers must test before using it as an index.
 */
#include "engine/input/Gamepad.h"

namespace engine {
namespace {

struct AxisName {
    std::string_view name;
    GamepadAxis axis;
};
constexpr AxisName kAxes[] = {
    {"leftx", GamepadAxis::LeftX},
    {"lefty", GamepadAxis::LeftY},
    {"rightx", GamepadAxis::RightX},
    {"righty", GamepadAxis::RightY},
    {"lefttrigger", GamepadAxis::LeftTrigger},
    {"righttrigger", GamepadAxis::RightTrigger},
};

struct ButtonName {
    std::string_view name;
    GamepadButton button;
};
// Face buttons are listed twice, by letter and by position, so "a" and "south" both give
// GamepadButton::A. New aliases need only another row.
constexpr ButtonName kButtons[] = {
    {"a", GamepadButton::A},
    {"south", GamepadButton::A},
    {"b", GamepadButton::B},
    {"east", GamepadButton::B},
    {"x", GamepadButton::X},
    {"west", GamepadButton::X},
    {"y", GamepadButton::Y},
    {"north", GamepadButton::Y},
    {"back", GamepadButton::Back},
    {"guide", GamepadButton::Guide},
    {"start", GamepadButton::Start},
    {"leftstick", GamepadButton::LeftStick},
    {"rightstick", GamepadButton::RightStick},
    {"leftshoulder", GamepadButton::LeftShoulder},
    {"rightshoulder", GamepadButton::RightShoulder},
    {"dpup", GamepadButton::DpadUp},
    {"dpdown", GamepadButton::DpadDown},
    {"dpleft", GamepadButton::DpadLeft},
    {"dpright", GamepadButton::DpadRight},
};

}  // namespace

GamepadAxis GamepadAxisFromName(std::string_view name) {
    for (const AxisName& a : kAxes)
        if (a.name == name) return a.axis;
    return GamepadAxis::Count;
}

GamepadButton GamepadButtonFromName(std::string_view name) {
    for (const ButtonName& b : kButtons)
        if (b.name == name) return b.button;
    // Count is one past the last button, so DeviceState::Pad answers it with null rather than a
    // latch.
    return GamepadButton::Count;
}

}  // namespace engine
