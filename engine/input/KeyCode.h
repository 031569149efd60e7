#pragma once
// Keyboard keys by their place on a US layout (the platform maps physical scancodes, so WASD stays
// WASD on any layout).
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    // clang-format on
    KeypadEnter,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftCommand,
    RightCommand,
    CapsLock,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    BackQuote,
    Count  // not a key: the size of per-key tables
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "0" (or "Alpha0"), "F1", "Keypad0", "Space", "Escape", "Return", "Left", "LeftShift", ...
// Letter case is ignored. Unknown names give KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);
// The canonical name ("A", "0", "Space"); "None" for None and anything out of range.
std::string_view KeyName(KeyCode key);

}  // namespace engine
