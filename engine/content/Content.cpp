/*
 * Finds the game's JSON content on disk and turns it into scenes, templates and text assets.
 * Configure comes first: it sets the content folder the scene functions read and registers the
 * resource loaders. Scenes and templates both go through ObjectBuilder and differ in who owns the
 * result: a scene's objects are staged in a Runtime, a template's live in its own store. Attach
 * lets a runtime build scenes by name, and Validate builds every scene in a throwaway runtime and
 * then tries each JSON resource.
 */
#include "engine/content/Content.h"

#include <algorithm>

#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Clone.h"

namespace engine::Content {
namespace fs = std::filesystem;

namespace {
fs::path& ContentDir() {
    static fs::path dir;  // set once at start-up
    return dir;
}

// Scene names are joined into a file path, so separators are refused to keep the lookup directly
// inside the scenes folder.
bool SafeSceneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

// JSON that does not look like a template gives null with no message, since text assets share the
// .json extension.
std::shared_ptr<Template> LoadTemplate(const ResourceFile& f, std::string& error) {
    const Json& j = f.json();
    if (!LooksLikeTemplate(j)) return nullptr;
    auto t = std::make_shared<Template>();
    t->path = f.path;
    LoadContext ctx(f.file.string());
    ObjectStore& store = t->store();
    // Both callbacks put objects into the template's own store, so no Runtime is involved and the
    // objects belong to the template.
    ObjectBuilder builder(
        ctx, [&store](std::string name) { return store.Add(std::make_unique<GameObject>(name)); },
        [&store](const GameObject& o, Transform* parent) {
            return CloneHierarchyInto(store, o, parent);
        });
    GameObject* root = builder.Build(j, nullptr, "");
    // An unnamed root takes the file's name without its extension: crate.json gives "crate".
    if (!j.contains("name")) root->SetName(f.file.stem().string());
    t->SetRoot(root);
    ctx.roots = {root};
    // Runs last, once the whole tree exists and ctx.roots is filled in.
    ctx.RunDeferred();
    (void)error;
    return t;
}

std::shared_ptr<TextAsset> LoadText(const ResourceFile& f, std::string&) {
    return std::make_shared<TextAsset>(TextAsset{f.file.stem().string(), f.text()});
}
}  // namespace

void Configure(const fs::path& contentDir, const fs::path& generatedDir) {
    ContentDir() = contentDir;
    std::vector<fs::path> roots{contentDir / "Resources"};
    // The generated folder is optional and is listed after the authored one.
    if (!generatedDir.empty()) roots.push_back(generatedDir / "Resources");
    Resources::SetSearchRoots(std::move(roots));
    Resources::RegisterLoader<Template>({".json"}, LoadTemplate);
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".bytes"}, LoadText);
}

const fs::path& contentDir() {
    return ContentDir();
}

bool SceneExists(const std::string& name) {
    // The error code overload makes a file system error count as "no such scene" instead of
    // throwing.
    std::error_code ec;
    return SafeSceneName(name) &&
           fs::is_regular_file(ContentDir() / "scenes" / (name + ".json"), ec);
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing scenes folder gives an empty list. Directory order is
    // unspecified, hence the sort below.
    for (const auto& e : fs::directory_iterator(ContentDir() / "scenes", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Appends the scene's root objects to `roots`, which should arrive empty: on a failure while
// building, everything in the list is destroyed, including entries the caller had put there.
void BuildScene(Runtime& rt, const std::string& name, std::vector<GameObject*>& roots) {
    fs::path file = ContentDir() / "scenes" / (name + ".json");
    if (!SceneExists(name)) throw ContentError(file.string(), "", "no scene \"" + name + "\"");
    ResourceFile rf(name, file);
    const Json& j = rf.json();
    LoadContext ctx(file.string());
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        ctx.Fail("", "expected {\"objects\": [...]}");
    // Any top-level key besides "objects" is reported with its path, so a misspelt "object" shows
    // up as "/object".
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") ctx.Fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
    ObjectBuilder builder(
        ctx, [&rt](std::string n) { return rt.CreateStagedObject(std::move(n)); },
        [&rt](const GameObject& o, Transform* parent) { return rt.CloneStaged(o, parent); });
    const Json& objects = j["objects"];
    try {
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(builder.Build(objects[i], nullptr, "/objects/" + std::to_string(i)));
        // Deferred work waits until all the roots are built, so it runs with the complete list.
        ctx.roots = roots;
        ctx.RunDeferred();
    } catch (...) {
        for (GameObject* r : roots) rt.DestroyImmediate(r);
        // Leaves the caller no pointers to destroyed objects before the same exception travels on.
        roots.clear();
        throw;
    }
}

void Attach(Runtime& rt) {
    // The builder keeps a reference to the runtime, so it must not be called once that runtime is
    // gone.
    rt.SetSceneBuilder([&rt](const std::string& name, std::vector<GameObject*>& roots) {
        BuildScene(rt, name, roots);
    });
}

// Throws at the first fault. Required scenes are checked by name first, which costs no building.
void Validate(const std::vector<std::string>& requiredScenes) {
    for (const std::string& scene : requiredScenes)
        if (!SceneExists(scene))
            throw ContentError((ContentDir() / "scenes" / (scene + ".json")).string(), "",
                               "no scene \"" + scene + "\", which the game needs");
    {
        Runtime scratch;
        for (const std::string& scene : SceneNames()) {
            std::vector<GameObject*> roots;
            BuildScene(scratch, scene, roots);
            // Each scene is cleared before the next is built, so they do not pile up in the
            // scratch runtime.
            for (GameObject* r : roots) scratch.DestroyImmediate(r);
        }
    }
    // Every JSON resource must be accepted by one of the loaders that read JSON.
    for (const std::string& path : Resources::List({".json"})) {
        if (Resources::TryLoad<Template>(path)) continue;
        if (Resources::LoadAnyJson(path)) continue;
        // Anything else is a text asset: it must at least be valid JSON.
        const fs::path file = Resources::Locate(path, ".json");
        if (file.empty())
            throw ContentError(path + ".json", "",
                               "listed as a resource but cannot be found again");
        // Called for the parse alone; the result is dropped.
        ResourceFile(path, file).json();
    }
}

}  // namespace engine::Content
