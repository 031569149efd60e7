/*
 * Turns a JSON resource into a ReviewSettings, complete or not at all. A file without the kKey
 * entry gives null and leaves the error untouched, while a faulty entry gives null with a message
 * that starts with the path of the bad value.
 */
#include "game/ui/ReviewSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"

namespace bladebolt {

using engine::ResourceFile;

namespace {

constexpr const char* kKey = "reviewPrompt";

// Reads text `name` of the settings; an error names it when it is missing or not a text.
bool ReadText(const nlohmann::json& j, const char* name, std::string& out, std::string& error) {
    // The order of the tests matters: reading a missing key of a const json object is undefined,
    // and get<std::string> throws on a value that is not a string.
    if (!j.contains(name) || !j[name].is_string() || j[name].get<std::string>().empty()) {
        error = std::string("/") + kKey + "/" + name + ": expected a text, not empty";
        return false;
    }
    out = j[name].get<std::string>();
    return true;
}

std::shared_ptr<ReviewSettings> Load(const ResourceFile& f, std::string& error) {
    const nlohmann::json& j = f.json();
    if (!j.is_object() || !j.contains(kKey)) return nullptr;  // some other kind of file
    const nlohmann::json& s = j[kKey];
    if (!s.is_object()) {
        error = std::string("/") + kKey + ": expected an object";
        return nullptr;
    }
    // Checked before the texts are read, so a misspelt "storepage" is reported as
    // "/reviewPrompt/storepage: unknown setting" and not as a missing storePage.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != "storePage" && it.key() != "feedbackEmail" &&
            it.key() != "feedbackSubject") {
            error = std::string("/") + kKey + "/" + it.key() + ": unknown setting";
            return nullptr;
        }
    auto settings = std::make_shared<ReviewSettings>();
    // Stops at the first text that fails, so the error names that one, and the partly filled
    // object is dropped.
    if (!ReadText(s, "storePage", settings->storePage, error) ||
        !ReadText(s, "feedbackEmail", settings->feedbackEmail, error) ||
        !ReadText(s, "feedbackSubject", settings->feedbackSubject, error))
        return nullptr;
    return settings;
}

}  // namespace

void RegisterReviewSettingsLoader() {
    engine::Resources::RegisterLoader<ReviewSettings>({".json"}, Load);
}

}  // namespace bladebolt
