#pragma once
// A small typed key/value store kept in one JSON file. Each value keeps the type it was set with:
// asking for it as another type gives the caller's default, and setting it as another type replaces
// it. A file that cannot be trusted is set aside rather than half-read, so one bad write never
// blocks the game from starting.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Reads `path` (the store's file, e.g. <data dir>/prefs.json) and remembers it for Save.
    // A missing file is an empty store. Values the store cannot hold are dropped with a warning,
    // the others kept. Returns false when the file as a whole could not be used:
    // - corrupt, or no regular file, or over 1 MiB: moved aside to `<path>.corrupt` (or
    //   `.corrupt.1`, `.2`, ... when earlier ones are there) and the store starts empty;
    // - present but unreadable (no permission): left in place; the store runs on defaults and
    //   Save refuses to write over it.
    bool Load(const std::string& path);
    // Writes every value atomically (through a link, to the file it names). Returns false (with a
    // warning) on failure, leaving the previous file as it was.
    bool Save();

    // An integral float value (a hand-edited 1.0) counts as that integer.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    // JSON has no spelling for NaN or infinity, so those are refused with a warning.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Keys in sorted order with their typed values.
    const Map& Values() const { return values_; }
    Map::const_iterator begin() const { return values_.begin(); }
    Map::const_iterator end() const { return values_.end(); }

    const std::string& path() const { return path_; }
    // True when values changed since the last Load or successful Save.
    bool dirty() const { return dirty_; }

  private:
    // The value stored under key (a new int if there was none), marking the store changed.
    Value& Slot(std::string_view key);

    Map values_;
    std::string path_;
    bool dirty_ = false;
    bool saveRefused_ = false;  // the file could not be read, so it must not be replaced
};

}  // namespace engine
