#pragma once
// The running game's preference store: the device keeps one, so this is one process-wide store.
// The runtime opens it in the persistent data directory at start-up and closes it at shutdown;
// values set in between live in memory until Save() or Close().
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/PrefStore.h"

namespace engine {

class PlayerPrefs {
  public:
    PlayerPrefs() = delete;

    // Closes any open store, then reads <dataDir>/prefs.json.
    static void Open(const std::string& dataDir);
    // Saves if anything changed, then forgets every value and the file.
    static void Close();
    static PrefStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
