/*
 * Builds a JSON snapshot of the running game, stamps it with a hash and answers dotted path
 * queries on it. Capture replaces the whole object, the game then adds members through json(), and
 * StampHash comes after that, since later additions are not covered by the hash. Lookup walks the
 * object one key at a time with Descend and converts what it reaches into a StateValue, so callers
 * can compare results without the JSON library.
 */
#include "engine/debug/StateDump.h"

#include <charconv>
#include <cstdlib>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/PrefStore.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Floats show as the short decimal they were set with (0.1, not 0.10000000149).
double Widen(float f) {
    char buffer[32];
    // One byte is held back because format_to_n writes no terminator and strtod needs one.
    const auto end = fmt::format_to_n(buffer, sizeof buffer - 1, "{}", f).out;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// Only the float alternative goes through Widen; the others convert to JSON directly.
Json PrefValue(const PrefStore::Value& v) {
    return std::visit(
        [](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
                return Json(Widen(x));
            else
                return Json(x);
        },
        v);
}

// The whole text must be a number: "12a", "-1", an empty string and a value too large for size_t
// are all refused.
bool ParseIndex(std::string_view s, size_t& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

StateValue ToValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return StateValue::Bool(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Integers become doubles as well, so beyond 2^53 neighbouring values can compare
            // equal.
            return StateValue::Number(j.get<double>());
        case Json::value_t::string:
            return StateValue::Text(j.get<std::string>());
        case Json::value_t::object:
        case Json::value_t::array: {
            StateValue v;
            v.kind = StateValue::Kind::Composite;
            v.text = j.dump();
            return v;
        }
        default:
            return StateValue::Null();
    }
}

// One step of a path: a member, a list index, or the size of what we stand on.
const Json* Descend(const Json& at, std::string_view key, Json& scratch) {
    // Members come first, so an object's own "length" wins over its size. A size placed in scratch
    // is a number with nothing below it, so scratch is not overwritten while `at` refers to it.
    if (at.is_object()) {
        auto it = at.find(key);
        if (it != at.end()) return &*it;
    }
    size_t index = 0;
    // An index past the end is a missing value, not an error of its own.
    if (at.is_array() && ParseIndex(key, index)) return index < at.size() ? &at[index] : nullptr;
    if (key == "length") {
        if (at.is_string()) {
            // Counts bytes, not characters: a UTF-8 "é" has length 2.
            scratch = at.get_ref<const std::string&>().size();
            return &scratch;
        }
        if (at.is_array() || at.is_object()) {
            scratch = at.size();
            return &scratch;
        }
    }
    return nullptr;
}

// The named axes and buttons as the game reads them this frame.
Json InputState(InputSystem& input) {
    // Starts as an object so that a game without named axes shows {} and not null.
    Json axes = Json::object();
    for (const NamedInput::Axis& a : input.named().axes())
        axes[a.def.name] = Widen(input.GetAxis(a.def.name));
    Json buttons = Json::object();
    for (const NamedInput::Button& b : input.named().buttons())
        buttons[b.def.name] = input.GetButton(b.def.name);
    return Json{{"axes", std::move(axes)}, {"buttons", std::move(buttons)}};
}

}  // namespace

std::string StateValue::Describe() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return boolean ? "true" : "false";
        case Kind::Number:
            return fmt::format("{}", number);
        case Kind::Text:
            // Dumping through JSON adds the quotes and escapes, so text "3" stays distinct from
            // the number 3.
            return Json(text).dump();
        case Kind::Composite:
            return text;
    }
    return "null";
}

// Constructor and destructor live here because unique_ptr needs the complete Json type to delete
// it, and the header has only the forward declaration.
StateDump::StateDump() : json_(std::make_unique<Json>(Json::object())) {}
StateDump::~StateDump() = default;

void StateDump::Capture(const Runtime& rt, const PrefStore& prefs) {
    Json& j = *json_;
    // Drops the game's members and any earlier hash too, so both must be added again after each
    // capture.
    j = Json::object();
    const TimeState& t = rt.time();
    j["frame"] = t.frameCount;
    j["time"] = t.time;
    j["timeScale"] = t.timeScale;
    j["scene"] = rt.sceneName().empty() ? Json() : Json(rt.sceneName());
    Json p = Json::object();
    for (const auto& [key, value] : prefs) p[key] = PrefValue(value);
    j["prefs"] = std::move(p);
    // Without an input system the member is absent, and a lookup of "input.axes" fails with
    // "nothing at input".
    if (InputSystem* input = rt.GetSystem<InputSystem>()) j["input"] = InputState(*input);
}

std::string StateDump::Compact() const {
    return json_->dump();
}

// FNV-1a over the compact text of every member but the hash itself: members come in key order
// and numbers print the same way each time.
void StateDump::StampHash() {
    // An old stamp must not feed the new one; this way stamping twice gives the same hash.
    json_->erase("hash");
    Fnv1a h;
    h.Mix(json_->dump());
    (*json_)["hash"] = fmt::format("{:016x}", h.value());
}

// Empty until StampHash has run.
std::string StateDump::hash() const {
    auto it = json_->find("hash");
    return it != json_->end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool StateDump::Lookup(std::string_view path, StateValue& out, std::string& error) const {
    const Json* at = json_.get();
    // Holds the number made for "length", which is not part of the document. It is declared
    // outside the loop because `at` may still point to it when the value is converted.
    Json scratch;
    std::string_view rest = path;
    size_t walked = 0;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string_view key = rest.substr(0, dot);
        const Json* next = Descend(*at, key, scratch);
        if (!next) {
            const std::string_view where = path.substr(0, walked + key.size());
            // `walked` counts the characters before the current key, dots included. For
            // "enemies.0.x" it is 10 at "x": if the list entry is null the message is "null at
            // enemies.0", otherwise a missing x gives "nothing at enemies.0.x".
            error = at->is_null() && walked > 0
                        ? fmt::format("null at {}", path.substr(0, walked - 1))
                        : fmt::format("nothing at {}", where);
            return false;
        }
        at = next;
        if (dot == std::string_view::npos) break;
        walked += dot + 1;
        rest = rest.substr(dot + 1);
    }
    // Written only on success. A null at the very end of the path is a found value, of kind Null.
    out = ToValue(*at);
    return true;
}

}  // namespace engine
