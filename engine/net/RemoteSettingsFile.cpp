/*
 * Reads the settings server address from a JSON file, reporting faults as text and writing `out`
 * only when a string is found.
 */
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/NetSystem.h"

namespace engine {

std::string LoadRemoteSettingsUrl(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return file + ": cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which the object test below
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return file + ": not a JSON object";
    auto it = j.find("settingsServer");
    if (it == j.end()) return {};
    if (!it->is_string()) return file + ": /settingsServer: expected a text";
    out = it->get<std::string>();
    return {};
}

}  // namespace engine
