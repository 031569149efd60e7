#include "game/automation/StageSceneCheck.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/GameState.h"
#include "game/core/SCR_main.h"
#include "game/ui/UIManager.h"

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

// A song is named by its resource path; the run decodes it when its screen or stage comes, so
// the check decodes it now (a fault in the file is reported as that file's).
void RequireSong(const std::string& song, const std::string& pointer) {
    if (song.empty()) return;
    if (Resources::Load<AudioClip>(song)) return;
    const std::string file =
        (Content::contentDir() / "scenes" / (std::string(kFirstScene) + ".json")).string();
    throw ContentError(file, pointer, "no song \"" + song + "\"");
}

void RequireSongs(const GameObject& root) {
    if (const UIManager* ui = root.GetComponentInChildren<UIManager>(true))
        for (size_t i = 0; i < ui->allScreens.size(); ++i)
            if (ui->allScreens[i].updateMusic)
                RequireSong(ui->allScreens[i].clipName,
                            "UIManager/allScreens/" + std::to_string(i) + "/clipName");
    if (const SCR_main* main = root.GetComponentInChildren<SCR_main>(true)) {
        for (size_t i = 0; i < main->stageSongs.size(); ++i)
            RequireSong(main->stageSongs[i], "SCR_main/stageSongs/" + std::to_string(i));
        RequireSong(main->bossWaveSong, "SCR_main/bossWaveSong");
    }
}

}  // namespace

void CheckStageScenes() {
    if (!Content::SceneExists(kFirstScene)) return;  // the engine's check reports that one
    // Built unstarted in a scratch runtime: the manager is read, never woken.
    Runtime scratch;
    std::vector<GameObject*> roots;
    Content::BuildScene(scratch, kFirstScene, roots);
    for (GameObject* root : roots) {
        RequireSongs(*root);
        const SCR_main* main = root->GetComponentInChildren<SCR_main>(true);
        if (!main) continue;
        for (size_t i = 0; i < main->stageName.size(); ++i)
            RequireScene(main->stageName[i], "SCR_main/stageName/" + std::to_string(i));
    }
    RequireScene(GameState::Of(scratch).main.gotoScene, "");
}

}  // namespace bladebolt
