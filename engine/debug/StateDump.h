#pragma once
// The running game's state as one JSON object, for automation scripts and tests: the engine's
// members (frame, time, timeScale, scene, prefs, input: the named axes and buttons) plus whatever
// the game adds. Only this file's
// implementation and the game's dump code include nlohmann/json, which is slow to compile.
//
// Paths are dotted: "hero.health", "enemies.0.x" (numeric index into a list), "enemies.length"
// (the size of a list, a text or an object, unless the object has a member of that name).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Runtime;
class PrefStore;
using Json = nlohmann::json;

// One value found at a path, as a script compares it.
struct StateValue {
    enum class Kind { Null, Bool, Number, Text, Composite };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // a Text, or the compact JSON of a Composite (list or object)

    static StateValue Null() { return {}; }
    static StateValue Bool(bool b) { return {Kind::Bool, b, 0, {}}; }
    static StateValue Number(double n) { return {Kind::Number, false, n, {}}; }
    static StateValue Text(std::string t) { return {Kind::Text, false, 0, std::move(t)}; }
    // As a script would write it: 3, true, null, "text".
    std::string Describe() const;
};

class StateDump {
  public:
    StateDump();
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;

    // Starts over with the engine's members of `rt` and every key of `prefs`.
    void Capture(const Runtime& rt, const PrefStore& prefs);
    // The object itself, for the game to add its members.
    Json& json() { return *json_; }
    const Json& json() const { return *json_; }
    std::string Compact() const;
    // Sets `hash`: a stable hash of every other member, as 16 hex digits. Call it once the game
    // has added its members; two runs in the same state give the same hash.
    void StampHash();
    std::string hash() const;

    // The value at `path`; false with `error` saying what is missing.
    bool Lookup(std::string_view path, StateValue& out, std::string& error) const;

  private:
    std::unique_ptr<Json> json_;
};

}  // namespace engine
