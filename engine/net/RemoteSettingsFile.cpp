/*
 * Reads one setting from a size-capped JSON file, returning at the first fault, so `out` is
 * assigned only after every check has passed.
 */
#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/net/NetSystem.h"

namespace engine {

std::string LoadRemoteSettingsUrl(const std::string& file, std::string& out) {
    std::string text;
    if (const FileReadStatus st = ReadWholeFile(file, kSettingsFileCap, text);
        st != FileReadStatus::Ok)
        return file + ": the services file " + Describe(st);
    // With exceptions off, malformed text yields a discarded value, which also fails the object
    // check below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return file + ": not a JSON object";
    auto it = j.find("settingsServer");
    if (it == j.end()) return {};
    if (!it->is_string()) return file + ": /settingsServer: expected a text";
    out = it->get<std::string>();
    return {};
}

}  // namespace engine
