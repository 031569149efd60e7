/*
 * Reads the application's identity from a JSON file and installs it only if the whole file is
 * valid. ReadIdentity fills a local Identity through a table of keys and member pointers and
 * returns a message at the first fault. LoadApplicationSettings passes the result to
 * Application::SetIdentity only when that message is empty.
 */
#include "engine/content/ApplicationSettings.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FileRead.h"

namespace engine {
namespace {

struct Entry {
    const char* key;
    std::string Application::Identity::*member;
};

// A key added here is at once accepted and required; the unknown-key message spells the names out
// and needs the new one too.
constexpr std::array<Entry, 4> kEntries = {{
    {"identifier", &Application::Identity::identifier},
    {"version", &Application::Identity::version},
    {"productName", &Application::Identity::productName},
    {"dataFolder", &Application::Identity::dataFolder},
}};

const Entry* FindEntry(const std::string& key) {
    for (const Entry& e : kEntries)
        if (key == e.key) return &e;
    return nullptr;
}

// The data folder is joined to the user's data directory: one plain name, never a way out of it.
bool PlainFolderName(const std::string& name) {
    // Both separators are refused on every platform: "saves" passes, "a/b" and ".." do not. An
    // empty name was already refused by ReadIdentity.
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string ReadIdentity(const std::string& path, Application::Identity& out) {
    std::string text;
    if (FileReadStatus st = ReadWholeFile(path, kSettingsFileCap, text); st != FileReadStatus::Ok)
        return path + ": the application settings " + Describe(st);
    // With exceptions off, bad JSON gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object()) return path + ": expected an object";
    for (const auto& [key, value] : doc.items()) {
        const Entry* entry = FindEntry(key);
        if (!entry)
            return path + ": /" + key +
                   ": unknown key (expected identifier, version, productName, dataFolder)";
        if (!value.is_string() || value.get<std::string>().empty())
            return path + ": /" + key + ": expected a text that is not empty";
        out.*entry->member = value.get<std::string>();
    }
    for (const Entry& e : kEntries)
        if (!doc.contains(e.key)) return path + ": /" + e.key + ": missing";
    if (!PlainFolderName(out.dataFolder))
        return path + ": /dataFolder: expected a plain folder name";
    return {};
}

}  // namespace

std::string LoadApplicationSettings(const std::string& path) {
    Application::Identity identity;
    std::string error = ReadIdentity(path, identity);
    if (error.empty()) Application::SetIdentity(std::move(identity));
    return error;
}

}  // namespace engine
