#include "engine/content/PrefStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Below this magnitude a double rounds to a finite float; above it the value cannot be a float.
constexpr double kFloatLimit = 0x1.ffffffp+127;

// A settings file is a few hundred bytes; anything past this is not one (or never ends).
constexpr std::size_t kMaxPrefsBytes = 1u << 20;
// Set-aside copies are numbered past the first; a data folder with this many is left alone.
constexpr int kMaxSetAside = 1000;

std::optional<PrefStore::Value> FromJson(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<std::int32_t>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::fabs(d) < kFloatLimit) return static_cast<float>(d);
    }
    return std::nullopt;
}

// Returns what is wrong with the text as a whole, or an empty string when it is an object. A value
// the store cannot hold is dropped with a warning and the good ones are kept: one odd key must not
// cost the player the campaign.
std::string ParseValues(const std::string& path, const std::string& text, PrefStore::Map& out) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "is not valid JSON";
    if (!doc.is_object()) return "does not hold a JSON object";
    for (const auto& [key, member] : doc.items()) {
        std::optional<PrefStore::Value> value = FromJson(member);
        if (!value) {
            Log::Warning(
                "preferences file {}: dropped the value of {}, which is not an int, float "
                "or string the store can hold",
                path, json(key).dump(-1, ' ', false, json::error_handler_t::replace));
            continue;
        }
        out.emplace(key, std::move(*value));
    }
    return {};
}

// The first of <path>.corrupt, <path>.corrupt.1, ... that names nothing yet; empty if none does.
std::string FreeAsideName(const std::string& path) {
    for (int i = 0; i < kMaxSetAside; ++i) {
        std::string name = path + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i));
        std::error_code ec;
        if (fs::symlink_status(name, ec).type() == fs::file_type::not_found) return name;
    }
    return {};
}

// Moves the store's own entry in the data folder (a link is moved, never what it points to) aside
// under a name of its own, so an earlier casualty is kept too. False when it stayed in place.
bool SetAside(const std::string& path, const std::string& problem) {
    const std::string aside = FreeAsideName(path);
    std::error_code ec;
    if (!aside.empty()) fs::rename(path, aside, ec);
    if (aside.empty() || ec) {
        Log::Warning(
            "preferences file {} {}; could not move it aside ({}); running on defaults "
            "and leaving it as it is",
            path, problem, aside.empty() ? "too many earlier copies" : ec.message());
        return false;
    }
    Log::Warning("preferences file {} {}; moved it to {} and starting empty", path, problem, aside);
    return true;
}

// Where writes go: through any links, so a store kept elsewhere by a link stays a link to it.
fs::path WriteTarget(const std::string& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.lexically_normal();
}

// Goes through the float's shortest decimal form so 0.1f is written as 0.1, not as the double
// nearest to it (0.10000000149011612).
double Widen(float value) {
    char buffer[32];
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", value).out;
    double d = 0.0;
    std::from_chars(buffer, end, d);
    return d;
}

std::string ToText(const PrefStore::Map& values) {
    json doc = json::object();
    for (const auto& [key, value] : values) {
        doc[key] = std::visit(
            [](const auto& v) -> json {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                    return json(Widen(v));
                } else {
                    return json(v);
                }
            },
            value);
    }
    // Compact: a store that loads is never written back larger than the cap it is read with.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

template <class T>
const T* Find(const PrefStore::Map& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool PrefStore::Load(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    saveRefused_ = false;
    // Saves cut short by a kill leave their temporary files; nothing else ever removes them.
    RemoveStaleTemporaries(WriteTarget(path));
    std::string text;
    const FileReadStatus status = ReadWholeFile(path, kMaxPrefsBytes, text);
    switch (status) {
        case FileReadStatus::Missing:
            return true;
        case FileReadStatus::Ok:
            if (std::string problem = ParseValues(path, text, values_); !problem.empty()) {
                values_.clear();
                saveRefused_ = !SetAside(path, problem);
                return false;
            }
            return true;
        case FileReadStatus::NotRegular:
        case FileReadStatus::TooLarge:
            saveRefused_ = !SetAside(path, Describe(status));
            return false;
        case FileReadStatus::Denied:
        case FileReadStatus::Failed:
            break;
    }
    // The file may be perfectly good, only out of reach now: it stays, and nothing overwrites it.
    saveRefused_ = true;
    Log::Warning("preferences file {} {}; running on defaults and saving nothing over it", path,
                 Describe(status));
    return false;
}

bool PrefStore::Save() {
    if (path_.empty()) {
        Log::Warning("preferences not saved: no file was opened for them");
        return false;
    }
    if (saveRefused_) {
        Log::Warning("preferences not saved: {} could not be read, so it is kept as it is", path_);
        return false;
    }
    const std::string text = ToText(values_);
    if (text.size() > kMaxPrefsBytes) {
        // Written, it would be refused at the next start and the campaign lost with it.
        Log::Warning(
            "preferences not saved: they would take {} bytes, over the {} a preferences file may "
            "hold; {} keeps its last saved values",
            text.size(), kMaxPrefsBytes, path_);
        return false;
    }
    const std::string error = WriteFileAtomically(WriteTarget(path_), text, /*makeFolder=*/true);
    if (!error.empty()) {
        Log::Warning("preferences not saved: {}", error);
        return false;
    }
    dirty_ = false;
    return true;
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (const auto* v = Find<std::int32_t>(values_, key)) return *v;
    // A hand-edited "1.0" is the integer 1, not "no value": a switch read so must not go off.
    if (const auto* f = Find<float>(values_, key);
        f && *f == std::trunc(*f) && *f >= -2147483648.0f && *f < 2147483648.0f)
        return static_cast<std::int32_t>(*f);
    return defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(values_, key);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(values_, key);
    return v ? *v : std::string(defaultValue);
}

PrefStore::Value& PrefStore::Slot(std::string_view key) {
    dirty_ = true;
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), std::int32_t{0}).first;
    return it->second;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
    Slot(key) = value;
}

void PrefStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("preference {} not set: {} cannot be stored", key, value);
        return;
    }
    Slot(key) = value;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Value& slot = Slot(key);
    if (auto* s = std::get_if<std::string>(&slot)) {
        s->assign(value);
    } else {
        slot = std::string(value);
    }
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace engine
