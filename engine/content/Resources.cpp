#include "engine/content/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const ResourceFile&, std::string&)> load;
};

// Assets stay loaded for the run: this cache is the resource service of the process.
struct ResourceState {
    std::vector<fs::path> roots;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::set<std::pair<std::type_index, std::string>> missing;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

bool SafeResourcePath(std::string_view path) {
    // Resource paths name files below the content roots, never outside them.
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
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
}  // namespace

ResourceFile::ResourceFile(std::string path, std::filesystem::path file)
    : path(std::move(path)), file(std::move(file)) {}
ResourceFile::~ResourceFile() = default;

const std::string& ResourceFile::text() const {
    if (!text_) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ContentError(file.string(), "", "cannot read the file");
        std::ostringstream ss;
        ss << in.rdbuf();
        text_ = std::make_unique<std::string>(ss.str());
    }
    return *text_;
}

const nlohmann::json& ResourceFile::json() const {
    if (!json_) {
        try {
            json_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(text()));
        } catch (const nlohmann::json::parse_error& e) {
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

fs::path Resources::Locate(std::string_view path, const std::string& extension) {
    if (!SafeResourcePath(path)) return {};
    for (const fs::path& root : State().roots) {
        fs::path candidate = root / (std::string(path) + extension);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path,
                                            bool warnIfMissing) {
    ResourceState& s = State();
    auto key = std::make_pair(type, std::string(path));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        if (warnIfMissing) Log::Warning("no loader for the asset \"{}\"", path);
        return nullptr;
    }
    for (const std::string& ext : loader->second.extensions) {
        fs::path file = Locate(path, ext);
        if (file.empty()) continue;
        ResourceFile rf(std::string(path), file);
        std::string error;
        std::shared_ptr<void> asset = loader->second.load(rf, error);
        if (!error.empty()) throw ContentError(file.string(), "", error);
        if (!asset) {
            // The file is some other kind of asset.
            if (warnIfMissing) Log::Warning("\"{}\" is not an asset of the requested kind", path);
            return nullptr;
        }
        s.cache[key] = asset;
        return asset;
    }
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
    for (std::type_index t : types)
        if (LoadErased(t, path, false)) return true;
    return false;
}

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
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it); ++it) {
            if (!it->is_regular_file()) continue;
            std::string ext = it->path().extension().string();
            for (const std::string& e : extensions)
                if (e == ext) {
                    fs::path rel = fs::relative(it->path(), root);
                    rel.replace_extension();
                    found.insert(rel.generic_string());
                }
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace engine
