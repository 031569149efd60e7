#include "engine/content/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Below this magnitude a double rounds to a finite float; above it the value cannot be a float.
constexpr double kFloatLimit = 0x1.ffffffp+127;

enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadFile(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Unreadable;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadResult::Unreadable : ReadResult::Ok;
}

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

// Returns what is wrong with the text, or an empty string when every value was taken.
std::string ParseValues(const std::string& text, PrefStore::Map& out) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "is not valid JSON";
    if (!doc.is_object()) return "does not hold a JSON object";
    for (const auto& [key, member] : doc.items()) {
        std::optional<PrefStore::Value> value = FromJson(member);
        if (!value) {
            return fmt::format("has a value for {} that is not an int, float or string",
                               json(key).dump(-1, ' ', false, json::error_handler_t::replace));
        }
        out.emplace(key, std::move(*value));
    }
    return {};
}

void SetAside(const std::string& path, const std::string& problem) {
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Warning("preferences file {} {}; could not move it to {} ({}); starting empty", path,
                     problem, aside, ec.message());
    } else {
        Log::Warning("preferences file {} {}; moved it to {} and starting empty", path, problem,
                     aside);
    }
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
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string WriteAndSync(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wbe");
    if (!f) return fmt::format("cannot create {}: {}", path, ErrnoText());
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(::fileno(f)) == 0;
    std::string error = ok ? std::string() : ErrnoText();
    if (std::fclose(f) != 0 && ok) error = ErrnoText();
    if (error.empty()) return {};
    std::remove(path.c_str());
    return fmt::format("cannot write {}: {}", path, error);
}

// Makes the rename itself durable; not every file system can sync a directory, and by now the new
// file is in place either way.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Readers see either the old file or the new one, never a half-written one.
std::string WriteAtomically(const std::string& path, const std::string& text) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fmt::format("cannot create {}: {}", dir.string(), ec.message());
    const std::string tmp = path + ".tmp";
    if (std::string error = WriteAndSync(tmp, text); !error.empty()) return error;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string error = fmt::format("cannot replace {}: {}", path, ErrnoText());
        std::remove(tmp.c_str());
        return error;
    }
    SyncDirectory(dir.string());
    return {};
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
    std::string text;
    std::string problem;
    switch (ReadFile(path, text)) {
        case ReadResult::Missing:
            return true;
        case ReadResult::Unreadable:
            problem = "cannot be read";
            break;
        case ReadResult::Ok:
            problem = ParseValues(text, values_);
            break;
    }
    if (problem.empty()) return true;
    values_.clear();
    SetAside(path, problem);
    return false;
}

bool PrefStore::Save() {
    if (path_.empty()) {
        Log::Warning("preferences not saved: no file was opened for them");
        return false;
    }
    const std::string error = WriteAtomically(path_, ToText(values_));
    if (!error.empty()) {
        Log::Warning("preferences not saved: {}", error);
        return false;
    }
    dirty_ = false;
    return true;
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* v = Find<std::int32_t>(values_, key);
    return v ? *v : defaultValue;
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
