/*
 * Turns JSON text describing named axes and buttons into an InputMap and refuses whatever it does
 * not recognise. The file loader hands its text to ParseInputMap, which walks the axes and then
 * the buttons, each with its list of sources. The small readers throw a MapError at the first bad
 * entry, and ParseInputMap turns that into a message for the caller. The map is built aside and
 * handed over only when complete, so a refused file leaves the caller's map as it was.
 */
#include "engine/input/InputMap.h"

#include <fmt/format.h>

#include "engine/core/FileRead.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {

using json = nlohmann::json;

// A bad entry: where it is (a JSON pointer) and what is wrong with it.
struct MapError : std::runtime_error {
    MapError(const std::string& where, const std::string& what)
        : std::runtime_error(what), pointer(where) {}
    // Empty when the root itself is at fault; the message then shows "/".
    std::string pointer;
};

// At("/axes/2", "snap") gives "/axes/2/snap"; the root is the empty string, so At("", "axes")
// gives "/axes".
std::string At(const std::string& base, std::string_view key) {
    return fmt::format("{}/{}", base, key);
}

// Also serves as the check that the value is an object at all. A misspelt optional field such as
// "deadzone" is reported instead of silently leaving the default in force.
void OnlyFields(const json& obj, const std::string& where,
                std::initializer_list<std::string_view> allowed) {
    if (!obj.is_object()) throw MapError(where, "expected an object");
    for (const auto& item : obj.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || item.key() == a;
        if (!known) throw MapError(At(where, item.key()), "unknown field");
    }
}

// The reference points into the parsed document and is valid only as long as that lives.
const json& Field(const json& obj, const std::string& where, std::string_view key) {
    auto it = obj.find(key);
    if (it == obj.end()) throw MapError(At(where, key), "missing field");
    return *it;
}

std::string String(const json& obj, const std::string& where, std::string_view key) {
    const json& v = Field(obj, where, key);
    if (!v.is_string()) throw MapError(At(where, key), "expected a string");
    return v.get<std::string>();
}

// The fallback covers an absent field only; a field that is present with another type, null
// included, is an error.
float Number(const json& obj, const std::string& where, std::string_view key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw MapError(At(where, key), "expected a number");
    // Converting a double outside a float's range is undefined: such a value is refused.
    const double value = it->get<double>();
    // Written as a negation so that NaN would fail as well. 1e39 fits a double but not a float,
    // whose largest value is about 3.4e38, and is refused.
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        throw MapError(At(where, key), "the number is out of range");
    return static_cast<float>(value);
}

// Numbers do not count as booleans: 0 and 1 are refused.
bool Bool(const json& obj, const std::string& where, std::string_view key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) throw MapError(At(where, key), "expected true or false");
    return it->get<bool>();
}

// KeyCode::None comes back only for an absent optional key. A name that maps to None throws, so
// callers can read None as "not given".
KeyCode Key(const json& obj, const std::string& where, std::string_view key, bool optional) {
    if (optional && !obj.contains(key)) return KeyCode::None;
    std::string name = String(obj, where, key);
    KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) throw MapError(At(where, key), fmt::format("unknown key \"{}\"", name));
    return k;
}

// Works like Key, with Count in the part of None: it means the optional field was absent.
GamepadButton PadButton(const json& obj, const std::string& where, std::string_view key,
                        bool optional) {
    if (optional && !obj.contains(key)) return GamepadButton::Count;
    std::string name = String(obj, where, key);
    GamepadButton b = GamepadButtonFromName(name);
    if (b == GamepadButton::Count)
        throw MapError(At(where, key), fmt::format("unknown gamepad button \"{}\"", name));
    return b;
}

const json& Array(const json& obj, const std::string& where, std::string_view key) {
    const json& v = Field(obj, where, key);
    if (!v.is_array()) throw MapError(At(where, key), "expected an array");
    return v;
}

AxisSource ParseAxisSource(const json& j, const std::string& where) {
    AxisSource s;
    // Read before the field check because the type decides which fields are allowed. A source that
    // is not an object fails here with a missing "type", since find finds nothing in it.
    const std::string type = String(j, where, "type");
    if (type == "keys" || type == "gamepadButtons") {
        OnlyFields(j, where, {"type", "negative", "positive"});
        // One direction alone is enough, and the other then stays None or Count. With neither, the
        // source could not do anything.
        if (!j.contains("negative") && !j.contains("positive"))
            throw MapError(where, "needs a \"negative\" or a \"positive\" entry");
        if (type == "keys") {
            s.type = AxisSourceType::Keys;
            s.negativeKey = Key(j, where, "negative", true);
            s.positiveKey = Key(j, where, "positive", true);
        } else {
            s.type = AxisSourceType::GamepadButtons;
            s.negativeButton = PadButton(j, where, "negative", true);
            s.positiveButton = PadButton(j, where, "positive", true);
        }
    } else if (type == "gamepadAxis") {
        OnlyFields(j, where, {"type", "axis", "invert"});
        s.type = AxisSourceType::GamepadAxis;
        const std::string name = String(j, where, "axis");
        s.axis = GamepadAxisFromName(name);
        if (s.axis == GamepadAxis::Count)
            throw MapError(At(where, "axis"), fmt::format("unknown gamepad axis \"{}\"", name));
        s.invert = Bool(j, where, "invert", false);
    } else if (type == "mouseDelta") {
        OnlyFields(j, where, {"type", "axis", "scale"});
        s.type = AxisSourceType::MouseDelta;
        const std::string name = String(j, where, "axis");
        if (name != "x" && name != "y")
            throw MapError(At(where, "axis"), fmt::format("unknown mouse axis \"{}\"", name));
        // The axis is stored as an index: "x" becomes 0 and "y" becomes 1.
        s.mouseAxis = name == "x" ? 0 : 1;
        // Passing the field's own value as the fallback keeps the default set in AxisSource.
        s.scale = Number(j, where, "scale", s.scale);
    } else {
        throw MapError(At(where, "type"), fmt::format("unknown axis source type \"{}\"", type));
    }
    return s;
}

// Follows the same plan as ParseAxisSource, but here the key or button is required, so an absent
// one is an error.
ButtonSource ParseButtonSource(const json& j, const std::string& where) {
    ButtonSource s;
    const std::string type = String(j, where, "type");
    if (type == "key") {
        OnlyFields(j, where, {"type", "key"});
        s.type = ButtonSourceType::Key;
        s.key = Key(j, where, "key", false);
    } else if (type == "mouseButton") {
        OnlyFields(j, where, {"type", "button"});
        s.type = ButtonSourceType::MouseButton;
        const json& b = Field(j, where, "button");
        // The type is tested first, as reading a string as an int would throw an error without a
        // pointer. 2.0 is refused too: the JSON library holds it as a floating-point number.
        if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 2)
            throw MapError(At(where, "button"), "expected mouse button 0, 1 or 2");
        s.mouseButton = b.get<int>();
    } else if (type == "gamepadButton") {
        OnlyFields(j, where, {"type", "button"});
        s.type = ButtonSourceType::GamepadButton;
        s.button = PadButton(j, where, "button", false);
    } else {
        throw MapError(At(where, "type"), fmt::format("unknown button source type \"{}\"", type));
    }
    return s;
}

// Compares only the newest entry with those before it, so it must run after each append; together
// these calls keep the whole list unique. With three entries i takes 0 and 1, and i + 1 < size
// also holds up for an empty list. Axes and buttons are separate lists, so an axis and a button
// may share a name.
template <class Def>
void CheckUnique(const std::vector<Def>& defs, const std::string& where) {
    for (size_t i = 0; i + 1 < defs.size(); ++i)
        if (defs[i].name == defs.back().name)
            throw MapError(where, fmt::format("\"{}\" is defined twice", defs.back().name));
}

void ParseAxes(const json& root, InputMap& map) {
    // A map without axes is valid; the list simply stays empty.
    if (!root.contains("axes")) return;
    const json& axes = Array(root, "", "axes");
    for (size_t i = 0; i < axes.size(); ++i) {
        const std::string where = fmt::format("/axes/{}", i);
        const json& j = axes[i];
        OnlyFields(j, where, {"name", "sources", "gravity", "sensitivity", "snap", "deadZone"});
        // The new entry starts with AxisDef's defaults, which the calls below pass as fallbacks.
        // The reference holds because nothing else is appended to map.axes during this pass.
        AxisDef& axis = map.axes.emplace_back();
        axis.name = String(j, where, "name");
        axis.gravity = Number(j, where, "gravity", axis.gravity);
        axis.sensitivity = Number(j, where, "sensitivity", axis.sensitivity);
        axis.snap = Bool(j, where, "snap", axis.snap);
        axis.deadZone = Number(j, where, "deadZone", axis.deadZone);
        // 0 is allowed and 1 is not.
        if (axis.deadZone < 0 || axis.deadZone >= 1)
            throw MapError(At(where, "deadZone"), "must be at least 0 and below 1");
        // The array must be there but may be empty.
        const json& sources = Array(j, where, "sources");
        for (size_t k = 0; k < sources.size(); ++k)
            axis.sources.push_back(
                ParseAxisSource(sources[k], fmt::format("{}/sources/{}", where, k)));
        // Runs last, so a fault inside the entry is reported before a clash of names.
        CheckUnique(map.axes, At(where, "name"));
    }
}

// Mirrors ParseAxes, except that a button has nothing but a name and sources, both required.
void ParseButtons(const json& root, InputMap& map) {
    if (!root.contains("buttons")) return;
    const json& buttons = Array(root, "", "buttons");
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string where = fmt::format("/buttons/{}", i);
        const json& j = buttons[i];
        OnlyFields(j, where, {"name", "sources"});
        ButtonDef& button = map.buttons.emplace_back();
        button.name = String(j, where, "name");
        const json& sources = Array(j, where, "sources");
        for (size_t k = 0; k < sources.size(); ++k)
            button.sources.push_back(
                ParseButtonSource(sources[k], fmt::format("{}/sources/{}", where, k)));
        CheckUnique(map.buttons, At(where, "name"));
    }
}

}  // namespace

// Returns an empty string on success and otherwise one message that starts with fileName, which is
// used for nothing else.
std::string ParseInputMap(std::string_view text, std::string_view fileName, InputMap& out) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // A number too large for a double is refused as out of range, not as a parse error.
        return fmt::format("{}: bad JSON: {}", fileName, e.what());
    }
    InputMap map;
    try {
        // An empty object passes and yields an empty map, while an array or a bare value at the
        // root is refused.
        OnlyFields(root, "", {"axes", "buttons"});
        ParseAxes(root, map);
        ParseButtons(root, map);
    } catch (const MapError& e) {
        // Reads for example "pad.json: at /axes/0/deadZone: must be at least 0 and below 1".
        return fmt::format("{}: at {}: {}", fileName, e.pointer.empty() ? "/" : e.pointer,
                           e.what());
    } catch (const json::exception& e) {
        // Errors raised by the JSON library itself carry no pointer, so the message has only the
        // file name and the library's text.
        return fmt::format("{}: {}", fileName, e.what());
    }
    // Replaces the old contents of out entirely; nothing is merged.
    out = std::move(map);
    return {};
}

// A failed read returns before parsing, so out is untouched then as well. The path doubles as the
// name shown in parse errors.
std::string LoadInputMapFile(const std::string& path, InputMap& out) {
    std::string text;
    if (FileReadStatus st = ReadWholeFile(path, kSettingsFileCap, text); st != FileReadStatus::Ok)
        return fmt::format("{}: {}", path, Describe(st));
    return ParseInputMap(text, path, out);
}

}  // namespace engine
