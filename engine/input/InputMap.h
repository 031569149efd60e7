#pragma once
// The game's input settings: which keys, buttons and sticks feed each named axis and button.
// Read from a JSON file (content/input.json):
//   {"axes": [{"name": "Horizontal", "sources": [
//        {"type": "keys", "negative": "A", "positive": "D"},
//        {"type": "gamepadButtons", "negative": "dpleft", "positive": "dpright"},
//        {"type": "gamepadAxis", "axis": "leftx"},
//        {"type": "mouseDelta", "axis": "x", "scale": 0.1}]}],
//    "buttons": [{"name": "Jump", "sources": [
//        {"type": "key", "key": "Space"}, {"type": "mouseButton", "button": 1},
//        {"type": "gamepadButton", "button": "a"}]}]}
// An axis may also set "gravity", "sensitivity" (both 3 per second), "snap" (true) and
// "deadZone" (0.19); a gamepadAxis source may set "invert".
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisSourceType { Keys, GamepadButtons, GamepadAxis, MouseDelta };

struct AxisSource {
    AxisSourceType type = AxisSourceType::Keys;
    KeyCode negativeKey = KeyCode::None;
    KeyCode positiveKey = KeyCode::None;
    GamepadButton negativeButton = GamepadButton::Count;
    GamepadButton positiveButton = GamepadButton::Count;
    GamepadAxis axis = GamepadAxis::Count;
    int mouseAxis = 0;  // 0 = x, 1 = y (up positive)
    bool invert = false;
    float scale = 0.1f;  // mouse: axis units per pixel

    bool digital() const {
        return type == AxisSourceType::Keys || type == AxisSourceType::GamepadButtons;
    }
};

struct AxisDef {
    std::string name;
    float gravity = 3;      // per second back to 0 once released
    float sensitivity = 3;  // per second toward ±1 while held
    bool snap = true;       // pressing the opposite direction jumps to 0 first
    float deadZone = 0.19f;
    std::vector<AxisSource> sources;
};

enum class ButtonSourceType { Key, MouseButton, GamepadButton };

struct ButtonSource {
    ButtonSourceType type = ButtonSourceType::Key;
    KeyCode key = KeyCode::None;
    int mouseButton = 0;
    GamepadButton button = GamepadButton::Count;
};

struct ButtonDef {
    std::string name;
    std::vector<ButtonSource> sources;
};

struct InputMap {
    std::vector<AxisDef> axes;
    std::vector<ButtonDef> buttons;
};

// Empty on success. Otherwise a message that starts with `fileName` and, for a bad entry, gives
// its JSON pointer; `out` is left unchanged then.
std::string ParseInputMap(std::string_view json, std::string_view fileName, InputMap& out);
std::string LoadInputMapFile(const std::string& path, InputMap& out);

}  // namespace engine
