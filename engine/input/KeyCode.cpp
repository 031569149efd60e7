/*
 * Translates between key names and KeyCode values in both directions. One table in enum order
 * serves both: a name is searched for linearly and its index becomes the key, while a key indexes
 * straight to its name. A second table adds other accepted spellings, which are only ever read, so
 * "Esc" parses to Escape but is written back as "Escape".
 */
#include "engine/input/KeyCode.h"

#include <iterator>

namespace engine {
namespace {

// Names in enum order, so a key's name is found by index.
constexpr std::string_view kNames[] = {
    "None",
    // clang-format off
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
    "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    // clang-format on
    "KeypadEnter", "Space", "Escape", "Return", "Tab", "Backspace", "Delete", "Insert", "Home",
    "End", "PageUp", "PageDown", "Left", "Right", "Up", "Down", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftCommand", "RightCommand", "CapsLock",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "Comma",
    "Period", "Slash", "BackQuote"};
// Catches a missing or extra name, but not two names in the wrong order. A new key needs its name
// at the same position as in the enum.
static_assert(std::size(kNames) == kKeyCodeCount, "one name per key, in enum order");

struct Alias {
    std::string_view name;
    KeyCode key;
};
// Searched after kNames. The digits' canonical names are "0" to "9", so the enum's own Alpha
// spellings have to be listed here.
constexpr Alias kAliases[] = {
    {"Enter", KeyCode::Return},         {"Esc", KeyCode::Escape},
    {"LeftArrow", KeyCode::Left},       {"RightArrow", KeyCode::Right},
    {"UpArrow", KeyCode::Up},           {"DownArrow", KeyCode::Down},
    {"LeftCtrl", KeyCode::LeftControl}, {"RightCtrl", KeyCode::RightControl},
    {"Alpha0", KeyCode::Alpha0},        {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},        {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},        {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},        {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},        {"Alpha9", KeyCode::Alpha9},
};

char Lower(char c) {
    // Only ASCII letters change, independent of locale; digits and other characters pass through.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are required first, which also lets the loop index both views with one
    // counter.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts at 1 because "None" gives KeyCode::None anyway through the final return. "enter"
    // matches nothing in this loop and is found among the aliases as Return.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (SameIgnoringCase(name, kNames[static_cast<size_t>(i)])) return static_cast<KeyCode>(i);
    for (const Alias& a : kAliases)
        if (SameIgnoringCase(name, a.name)) return a.key;
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    // The enum can hold any int through a cast, and Count itself lies one past the table, so both
    // ends are checked before indexing.
    if (i < 0 || i >= kKeyCodeCount) return kNames[0];
    return kNames[static_cast<size_t>(i)];
}

}  // namespace engine
