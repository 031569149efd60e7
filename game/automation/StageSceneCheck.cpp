/*
 * Builds the first scene without starting it, reads the stage names from the game manager found
 * under each root, and looks them up in the content one by one, throwing at the first that is
 * missing. The manager's static scene name is checked last, as it belongs to no object in the
 * scene.
 */
#include "game/automation/StageSceneCheck.h"

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

namespace {

constexpr const char* kFirstScene = "boot";

void RequireScene(const std::string& scene, const std::string& pointer) {
    if (Content::SceneExists(scene)) return;
    const std::string file =
        (Content::contentDir() / "scenes" / (std::string(kFirstScene) + ".json")).string();
    throw ContentError(file, pointer,
                       "the game manager names the scene \"" + scene + "\", which does not exist");
}

}  // namespace

void CheckStageScenes() {
    if (!Content::SceneExists(kFirstScene)) return;  // the engine's check reports that one
    // Built unstarted in a scratch runtime: the manager is read, never woken.
    Runtime scratch;
    std::vector<GameObject*> roots;
    Content::BuildScene(scratch, kFirstScene, roots);
    for (GameObject* root : roots) {
        const SCR_main* main = root->GetComponentInChildren<SCR_main>(true);
        if (!main) continue;
        // The index becomes part of the pointer, so a missing third name is reported at
        // SCR_main/stageName/2.
        for (size_t i = 0; i < main->stageName.size(); ++i)
            RequireScene(main->stageName[i], "SCR_main/stageName/" + std::to_string(i));
    }
    RequireScene(SCR_main::gotoScene(), "");
}

}  // namespace bladebolt
