// The replay code that speaks JSON (slow to compile, so in one file): the header, which people
// read too, and the state dumps the checkpoints compare.
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFormat.h"
#include "engine/debug/StateDump.h"

namespace bladebolt {
using Json = nlohmann::json;

// DecodeHeader reads these same keys and requires all of them except recordedAt and backend, so a
// key renamed on one side only makes new recordings unreadable.
std::string EncodeHeader(const ReplayHeader& h) {
    Json j;
    j["gameVersion"] = h.gameVersion;
    j["contentChecksum"] = h.contentChecksum;
    j["recordedAt"] = h.recordedAt;
    j["backend"] = h.backend;
    j["seed"] = h.seed;
    // Kept as a double, which holds any finite float exactly, so StepFits later compares against
    // the recorder's own value.
    j["step"] = h.step;
    j["options"] = {{"stage", h.stage},       {"hero", h.hero},
                    {"touch", h.touch},       {"autoplay", h.autoplay},
                    {"scripted", h.scripted}, {"screen", {h.screenWidth, h.screenHeight}}};
    j["prefs"] = {{"int", h.prefInts}, {"float", h.prefFloats}, {"string", h.prefStrings}};
    return j.dump();
}

namespace {

// Numbers from the file are checked before they are converted: a double outside the target's
// range does not convert to anything.
template <class Int>
Int Integer(const Json& j, const char* what, std::int64_t min, std::int64_t max) {
    // The parser keeps 60.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!j.is_number_integer())
        throw std::out_of_range(std::string(what) + " is not a whole number");
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                               : j.get<std::int64_t>() < min || j.get<std::int64_t>() > max)
        throw std::out_of_range(std::string(what) + " is out of range");
    return static_cast<Int>(j.get<std::int64_t>());
}

float Float(const Json& j, const char* what) {
    if (!j.is_number()) throw std::out_of_range(std::string(what) + " is not a number");
    const double v = j.get<double>();
    // Negated so that NaN, which fails such comparisons, is refused as well. 1e39 fits a double
    // but not a float, whose limit is about 3.4e38.
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw std::out_of_range(std::string(what) + " is out of range");
    return static_cast<float>(v);
}

}  // namespace

// For a step of 1/60 s the tolerance is about 1.7e-7 s: enough for rounding, but 0.0167 is 3.3e-5
// off and does not fit.
bool StepFits(const ReplayHeader& h, float dt) {
    if (!std::isfinite(dt) || dt < 0) return false;
    if (h.step == 0) return dt <= kMaxReplayStep;
    return std::abs(dt - h.step) <= h.step * 1e-5f;
}

// The parser, at(), get() and the checks above report by throwing, and the one catch turns that
// into false with a message. A failure midway leaves `h` partly filled.
bool DecodeHeader(const std::string& text, ReplayHeader& h, std::string& error) {
    try {
        const Json j = Json::parse(text);
        h.gameVersion = j.at("gameVersion").get<std::string>();
        h.contentChecksum = j.at("contentChecksum").get<std::string>();
        h.recordedAt = j.value("recordedAt", "");
        h.backend = j.value("backend", "");
        h.seed = Integer<std::uint32_t>(j.at("seed"), "the seed", 0, UINT32_MAX);
        h.step = Float(j.at("step"), "the time step");
        if (h.step < 0 || h.step > kMaxReplayStep)
            throw std::out_of_range("the time step is out of range");
        const Json& o = j.at("options");
        h.stage = o.at("stage").get<std::string>();
        h.hero = o.at("hero").get<std::string>();
        h.touch = o.at("touch").get<bool>();
        h.autoplay = o.at("autoplay").get<bool>();
        h.scripted = o.at("scripted").get<bool>();
        h.screenWidth =
            Integer<int>(o.at("screen").at(0), "the screen width", 1, kMaxReplayScreenSide);
        h.screenHeight =
            Integer<int>(o.at("screen").at(1), "the screen height", 1, kMaxReplayScreenSide);
        const Json& p = j.at("prefs");
        // The loops below add key by key, so entries already in `h` would survive without this;
        // prefStrings is assigned whole.
        h.prefInts.clear();
        h.prefFloats.clear();
        // items() also walks arrays, handing out indexes as keys, so a list would pass as settings
        // named 0, 1 and so on.
        for (const char* part : {"int", "float", "string"})
            if (!p.at(part).is_object()) throw std::out_of_range("the saved settings are damaged");
        for (const auto& [key, value] : p.at("int").items())
            h.prefInts[key] = Integer<std::int32_t>(value, "a saved number", INT32_MIN, INT32_MAX);
        for (const auto& [key, value] : p.at("float").items())
            h.prefFloats[key] = Float(value, "a saved number");
        h.prefStrings = p.at("string").get<std::map<std::string, std::string>>();
    } catch (const std::exception& e) {
        error = std::string("not a replay header: ") + e.what();
        return false;
    }
    return true;
}

namespace {
// Walks depth first with `path` as one shared buffer that each level extends and cuts back:
// {"hero":{"items":[5,7]}} gives hero.items.0 -> 5 and hero.items.1 -> 7.
void Flatten(const Json& j, std::string& path, FlatState& out) {
    // An empty object or array counts as a leaf, stored as {} or [], or it would leave no entry at
    // all.
    const bool nested = (j.is_object() || j.is_array()) && !j.empty();
    if (!nested) {
        out[path] = j.dump();
        return;
    }
    const size_t length = path.size();
    auto descend = [&](const std::string& key, const Json& child) {
        if (length > 0) path += '.';
        path += key;
        Flatten(child, path, out);
        path.resize(length);
    };
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) descend(it.key(), it.value());
    else
        for (size_t i = 0; i < j.size(); ++i) descend(std::to_string(i), j[i]);
}
}  // namespace

// Emptied first, since a member left from an earlier dump would look like a difference to
// DiffStates.
void FlattenState(const engine::StateDump& dump, FlatState& out) {
    out.clear();
    std::string path;
    Flatten(dump.json(), path, out);
}

}  // namespace bladebolt
