#pragma once
// Assets by resource path ("Objects/Gui/OBJ_healthBar"): files under each search root
// (content/Resources, the build's generated/Resources), loaded once and kept for the run.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One file being loaded as an asset.
class ResourceFile {
  public:
    ResourceFile(std::string path, std::filesystem::path file);
    std::string path;                    // resource path, no extension
    std::filesystem::path file;          // file on disk
    const std::string& text() const;     // throws ContentError if unreadable
    const nlohmann::json& json() const;  // throws ContentError naming the file on bad JSON
    ~ResourceFile();

  private:
    mutable std::unique_ptr<std::string> text_;
    mutable std::unique_ptr<nlohmann::json> json_;
};

// A loaded text file ("balance-settings").
struct TextAsset {
    std::string name;
    std::string text;
};

class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ResourceFile&, std::string& error)>;

    static void SetSearchRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& searchRoots();

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(typeid(T), std::move(extensions),
                       [loader = std::move(loader)](const ResourceFile& f, std::string& e) {
                           return std::static_pointer_cast<void>(loader(f, e));
                       });
    }

    // The asset at `path`, or nullptr (with a warning) when there is none.
    // Bad content in an existing file throws ContentError.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
    }
    // As Load, without the warning for a missing file.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
    }
    // True while the asset at `path` is being loaded (an asset naming it now would include
    // itself).
    template <class T>
    static bool IsLoading(std::string_view path) {
        return IsLoadingErased(typeid(T), path);
    }
    template <class T>
    static bool HasLoader() {
        return HasLoaderErased(typeid(T));
    }
    // Whether a file that the loader of T reads is there, without loading it.
    template <class T>
    static bool Exists(std::string_view path) {
        return ExistsErased(typeid(T), path);
    }

    static void UnloadAsset(std::string_view path);
    // Forgets every cached asset (tests).
    static void UnloadAll();
    // Every resource path with a file of one of `extensions` (for the content validator).
    static std::vector<std::string> List(const std::vector<std::string>& extensions);
    static std::filesystem::path Locate(std::string_view path, const std::string& extension);
    // The file the loader of `type` would read for `path` (empty when there is none).
    static std::filesystem::path LocateFor(std::type_index type, std::string_view path);
    // Tries every loader of JSON assets except text; true when one accepts the file.
    static bool LoadAnyJson(std::string_view path);
    // Type-erased TryLoad (content fields of asset type use it).
    static std::shared_ptr<void> LoadUnchecked(std::type_index type, std::string_view path) {
        return LoadErased(type, path, false);
    }

  private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&, std::string&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> exts,
                               ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path,
                                            bool warnIfMissing);
    static bool HasLoaderErased(std::type_index type);
    static bool IsLoadingErased(std::type_index type, std::string_view path);
    static bool ExistsErased(std::type_index type, std::string_view path);
};

}  // namespace engine
