// The replay code that speaks JSON (slow to compile, so in one file): the header, which people
// read too, and the state dumps the checkpoints compare.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFormat.h"
#include "engine/platform/StateDump.h"

namespace bladebolt {
using Json = nlohmann::json;

// DecodeHeader looks these keys up by the same names, so a rename has to be made in both.
std::string EncodeHeader(const ReplayHeader& h) {
    Json j;
    j["gameVersion"] = h.gameVersion;
    j["contentChecksum"] = h.contentChecksum;
    j["recordedAt"] = h.recordedAt;
    j["backend"] = h.backend;
    j["seed"] = h.seed;
    // A braced list of pairs that each start with a string becomes a JSON object, while plain
    // numbers become an array: a 1280 by 720 screen is stored as [1280,720], which DecodeHeader
    // reads by index.
    j["options"] = {{"stage", h.stage},       {"hero", h.hero},
                    {"touch", h.touch},       {"autoplay", h.autoplay},
                    {"scripted", h.scripted}, {"screen", {h.screenWidth, h.screenHeight}}};
    j["prefs"] = {{"int", h.prefInts}, {"float", h.prefFloats}, {"string", h.prefStrings}};
    return j.dump();
}

// Only recordedAt and backend may be missing. For the other fields at() or get() throws, and the
// catch turns that into `error` and false. Fields are filled one by one, so after a failure `h`
// may be half read.
bool DecodeHeader(const std::string& text, ReplayHeader& h, std::string& error) {
    try {
        const Json j = Json::parse(text);
        h.gameVersion = j.at("gameVersion").get<std::string>();
        h.contentChecksum = j.at("contentChecksum").get<std::string>();
        h.recordedAt = j.value("recordedAt", "");
        h.backend = j.value("backend", "");
        h.seed = j.at("seed").get<std::uint32_t>();
        const Json& o = j.at("options");
        h.stage = o.at("stage").get<std::string>();
        h.hero = o.at("hero").get<std::string>();
        h.touch = o.at("touch").get<bool>();
        h.autoplay = o.at("autoplay").get<bool>();
        h.scripted = o.at("scripted").get<bool>();
        h.screenWidth = o.at("screen").at(0).get<int>();
        h.screenHeight = o.at("screen").at(1).get<int>();
        const Json& p = j.at("prefs");
        h.prefInts = p.at("int").get<std::map<std::string, std::int32_t>>();
        h.prefFloats = p.at("float").get<std::map<std::string, float>>();
        h.prefStrings = p.at("string").get<std::map<std::string, std::string>>();
        for (int side : {h.screenWidth, h.screenHeight})
            if (side < 1 || side > kMaxReplayScreenSide)
                throw std::out_of_range("screen size out of range");
    } catch (const std::exception& e) {
        error = std::string("not a replay header: ") + e.what();
        return false;
    }
    return true;
}

namespace {
void Flatten(const Json& j, std::string& path, FlatState& out) {
    // An empty object or array counts as a leaf, written as {} or []; otherwise it would leave no
    // trace in the flat state.
    const bool nested = (j.is_object() || j.is_array()) && !j.empty();
    if (!nested) {
        out[path] = j.dump();
        return;
    }
    // The whole recursion shares one path buffer, so each descent cuts it back to this length
    // before the next sibling.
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

void FlattenState(const engine::StateDump& dump, FlatState& out) {
    out.clear();
    std::string path;
    Flatten(dump.json(), path, out);
}

}  // namespace bladebolt
