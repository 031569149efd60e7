#pragma once
// Where the game's content lives, scene building from content/scenes/<name>.json, and the
// validator that loads every scene and template.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine::Content {

// Sets the content folder (scenes/, Resources/) and the build's generated folder (generated
// Resources/), and registers the loaders for templates and text assets.
void Configure(const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir);
const std::filesystem::path& contentDir();

// Builds scene `name` into `rt` (objects not yet live). Throws ContentError.
void BuildScene(Runtime& rt, const std::string& name, std::vector<GameObject*>& roots);
// Hooks scene loading of `rt` to the content folder.
void Attach(Runtime& rt);
bool SceneExists(const std::string& name);
std::vector<std::string> SceneNames();

// Loads every scene and every JSON resource with the loader that accepts it; throws the first
// ContentError. Scenes in `requiredScenes` must exist.
void Validate(const std::vector<std::string>& requiredScenes = {});

}  // namespace engine::Content
