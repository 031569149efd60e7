/*
 * Turns a resource path and a C++ type into one shared, loaded object. A request checks the cache,
 * then tries the type's registered extensions against the search roots and passes the first file
 * found to the type's loader; a finished asset is cached under type and path. No loader or no file
 * gives null, while bad content throws ContentError. Search roots and loaders have to be set
 * before the loads that need them, and the shared state has no lock, so calls must not overlap
 * across threads.
 */
#include "engine/content/Resources.h"

#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// No content file of the game comes near this; anything larger is not content.
constexpr std::size_t kContentFileCap = 16u << 20;

// Extensions are tried in the order given and carry their dot, because Locate appends them as they
// are.
struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const ResourceFile&, std::string&)> load;
};

// Assets stay loaded for the run: this cache is the resource service of the process.
struct ResourceState {
    std::vector<fs::path> roots;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Only holds back repeated warnings. Lookups do not consult it, so a file that appears later
    // is still found.
    std::set<std::pair<std::type_index, std::string>> missing;
    // Assets whose loader is running: one asked for again while it loads includes itself.
    std::vector<std::pair<std::type_index, std::string>> loading;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

bool SafeResourcePath(std::string_view path) {
    // Resource paths name files below the content roots, never outside them.
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // With <= the empty part after a final slash is examined too: for "a/" start becomes 2, equal
    // to the size, and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}
std::string ListingFault(const std::error_code& ec) {
    if (ec == std::errc::too_many_symbolic_link_levels) return "a link that leads round in a loop";
    return "cannot be listed: " + ec.message();
}
}  // namespace

ResourceFile::ResourceFile(std::string path, std::filesystem::path file)
    : path(std::move(path)), file(std::move(file)) {}
// Defined here because the header only forward-declares the JSON type, and destroying json_ needs
// it complete.
ResourceFile::~ResourceFile() = default;

const std::string& ResourceFile::text() const {
    if (!text_) {
        auto text = std::make_unique<std::string>();
        const FileReadStatus status = ReadWholeFile(file, kContentFileCap, *text);
        if (status != FileReadStatus::Ok)
            throw ContentError(file.string(), "", std::string("the file ") + Describe(status));
        // Stored only after a successful read, so a call after a failed one reads the file again.
        text_ = std::move(text);
    }
    return *text_;
}

const nlohmann::json& ResourceFile::json() const {
    if (!json_) {
        try {
            json_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(text()));
        } catch (const nlohmann::json::exception& e) {
            // Not only syntax: a number too large for a double (1e400) fails the parse too.
            throw ContentError(file.string(), "", std::string("invalid JSON: ") + e.what());
        }
    }
    return *json_;
}

void Resources::SetSearchRoots(std::vector<fs::path> roots) {
    State().roots = std::move(roots);
}

const std::vector<fs::path>& Resources::searchRoots() {
    return State().roots;
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> exts,
                               ErasedLoader loader) {
    State().loaders[type] = LoaderEntry{std::move(exts), std::move(loader)};
}

bool Resources::HasLoaderErased(std::type_index type) {
    return State().loaders.count(type) > 0;
}

bool Resources::ExistsErased(std::type_index type, std::string_view path) {
    return !LocateFor(type, path).empty();
}

fs::path Resources::LocateFor(std::type_index type, std::string_view path) {
    auto loader = State().loaders.find(type);
    if (loader == State().loaders.end()) return {};
    // Extension order outranks root order: with .json listed before .txt, a .json file in the last
    // root is chosen over a .txt file in the first. LoadErased searches in the same order.
    for (const std::string& ext : loader->second.extensions)
        if (fs::path file = Locate(path, ext); !file.empty()) return file;
    return {};
}

fs::path Resources::Locate(std::string_view path, const std::string& extension) {
    if (!SafeResourcePath(path)) return {};
    for (const fs::path& root : State().roots) {
        // The extension is added as text, since replacing one would turn "v1.2" into "v1.json"
        // instead of "v1.2.json".
        fs::path candidate = root / (std::string(path) + extension);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

namespace {
// Runs the loader with the asset marked as loading, so one that names itself (directly or through
// others) is a content error instead of endless recursion.
std::shared_ptr<void> LoadGuarded(const std::pair<std::type_index, std::string>& key,
                                  const ResourceFile& rf, const LoaderEntry& loader,
                                  std::string& error) {
    auto& loading = State().loading;
    for (const auto& k : loading)
        if (k == key)
            throw ContentError(rf.file.string(), "", "\"" + key.second + "\" includes itself");
    loading.push_back(key);
    // Pops the key on an exception too; otherwise a later attempt at a failed asset would be
    // reported as including itself. Nested loads finish in reverse order, so the last entry is
    // this call's own.
    struct Pop {
        std::vector<std::pair<std::type_index, std::string>>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading};
    return loader.load(rf, error);
}
}  // namespace

bool Resources::IsLoadingErased(std::type_index type, std::string_view path) {
    for (const auto& [t, p] : State().loading)
        if (t == type && p == path) return true;
    return false;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path,
                                            bool warnIfMissing) {
    ResourceState& s = State();
    auto key = std::make_pair(type, std::string(path));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    // This iterator stays in use while the loader runs, so a loader may load other assets but must
    // not register loaders.
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        if (warnIfMissing) Log::Warning("no loader for the asset \"{}\"", path);
        return nullptr;
    }
    for (const std::string& ext : loader->second.extensions) {
        fs::path file = Locate(path, ext);
        if (file.empty()) continue;
        // Lives only for this attempt, so a loader must copy what it keeps from text() or json().
        ResourceFile rf(std::string(path), file);
        std::string error;
        std::shared_ptr<void> asset = LoadGuarded(key, rf, loader->second, error);
        if (!error.empty()) throw ContentError(file.string(), "", error);
        if (!asset) {
            // The file is some other kind of asset.
            if (warnIfMissing) Log::Warning("\"{}\" is not an asset of the requested kind", path);
            // The refusal is not cached and further extensions are not tried, so the next request
            // runs the loader again.
            return nullptr;
        }
        s.cache[key] = asset;
        return asset;
    }
    // The key is recorded only when a warning is wanted, so an earlier TryLoad does not use up the
    // one warning of a later Load.
    if (warnIfMissing && s.missing.insert(key).second)
        Log::Warning("no asset at resource path \"{}\"", path);
    return nullptr;
}

bool Resources::LoadAnyJson(std::string_view path) {
    std::vector<std::type_index> types;
    for (const auto& [type, entry] : State().loaders)
        if (type != std::type_index(typeid(TextAsset)))
            for (const std::string& e : entry.extensions)
                if (e == ".json") types.push_back(type);
    // A null result moves on to the next type, but a loader that reports an error or throws ends
    // the search. The order of attempts is that of an unordered map, so it is not fixed.
    for (std::type_index t : types)
        if (LoadErased(t, path, false)) return true;
    return false;
}

// Drops the path under every type it was loaded as. Holders of the shared pointer keep their
// object, and the next Load makes a new one.
void Resources::UnloadAsset(std::string_view path) {
    auto& cache = State().cache;
    for (auto it = cache.begin(); it != cache.end();)
        it = it->first.second == path ? cache.erase(it) : std::next(it);
}

void Resources::UnloadAll() {
    State().cache.clear();
    State().missing.clear();
}

std::vector<std::string> Resources::List(const std::vector<std::string>& extensions) {
    std::set<std::string> found;
    for (const fs::path& root : State().roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        // Every step of the walk is checked: a link that loops, or a folder that may not be
        // read, is a fault of the content naming where it is, not an exception from the walk.
        fs::path at = root;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            // Recorded before the checks so that a fault names this entry, or the last one visited
            // when the step onward fails.
            at = it->path();
            const bool regular = it->is_regular_file(ec);
            if (ec) break;
            if (!regular) continue;
            std::string ext = at.extension().string();
            for (const std::string& e : extensions)
                if (e == ext) {
                    // Under the root content/Resources,
                    // content/Resources/Objects/Gui/OBJ_healthBar.json becomes
                    // Objects/Gui/OBJ_healthBar, the form Load takes.
                    fs::path rel = at.lexically_relative(root);
                    rel.replace_extension();
                    found.insert(rel.generic_string());
                }
        }
        if (ec) throw ContentError(at.string(), "", ListingFault(ec));
    }
    return {found.begin(), found.end()};
}

}  // namespace engine
