#pragma once
// The screen manager. Only the calls the stage and the game manager make exist so far: offering
// the rewarded video answers "not watched" at once, switching to gameplay only loads the stage's
// scene, and music and the result screen are not handled yet.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "game/ui/GameScreen.h"
#include "game/ui/Gameplay.h"

namespace bladebolt {

class UIManager : public engine::Behaviour {
    BB_COMPONENT(UIManager)
  public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<Gameplay> gameplay;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    // Calls `offerCallback` once: true when the player watched the video to the end.
    void OfferVideoAd(const std::function<void(bool)>& offerCallback) {
        if (offerCallback) offerCallback(false);
    }
    void SwitchToGameOver() {}
    void ResumeMusic() {}
    void StopMusic() {}
    void SetSceneNameForScreen(GameScreen screen, const std::string& sceneName) {
        if (screen == GameScreen::Gameplay) gameplaySceneName = sceneName;
    }
    // Loads the stage's scene unless it is the one loaded (or a reload is asked for).
    void SwitchToGameplay(bool forceReload) {
        engine::Runtime* rt = engine::Runtime::Current();
        if (!gameplaySceneName.empty() && (forceReload || rt->sceneName() != gameplaySceneName))
            rt->LoadScene(gameplaySceneName);
    }

    std::string gameplaySceneName;
};

}  // namespace bladebolt
