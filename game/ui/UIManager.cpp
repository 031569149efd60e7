#include "game/ui/UIManager.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "game/ads/AdMediationManager.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"
#include "game/ui/ReviewPopUp.h"

namespace bladebolt {

using namespace engine;

namespace {

// Living enemies from which the fight counts as heavy enough to duck the music.
constexpr int kHeavyFightEnemies = 4;

bool HeavyFight() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    return stage && !SCR_stage::paused() && !SCR_stage::stageIsFinished() &&
           static_cast<int>(stage->currentEnemies.size()) >= kHeavyFightEnemies;
}

}  // namespace

void UIManager::Awake() {
    if (Instance() && Instance().get() != this) {
        // The boot scene may be built again; the first screen manager stays in charge.
        runtime()->Destroy(gameObject());
        return;
    }
    Instance() = this;
    GameState::Current().stageScreens = this;
    if (videoAdOffer) videoAdOffer->SetActive(false);
    runtime()->DontDestroyOnLoad(gameObject());
    gameObject()->AddComponent<MusicPlayer>()->Use(audioSource, HeavyFight);
    SwitchToScreen(startingScreen, false);
}

void UIManager::SwitchToScreen(GameScreen gameScreen, bool forceReloadingScene) {
    if (switching_) {
        nextSwitch_ = SwitchRequest{gameScreen, forceReloadingScene};
        return;
    }
    switching_ = true;
    const std::string* song = nullptr;
    Runtime& rt = *runtime();
    for (const UIScreen& entry : allScreens) {
        if (!entry.SwitcScreen(gameScreen)) continue;
        if (entry.updateMusic) song = &entry.clipName;
        // A load asked for earlier in this frame decides which scene will be there: leaving a
        // stage for the menu and coming back within one frame must load the stage again.
        const std::string& upcoming =
            rt.sceneLoadPending() ? rt.pendingSceneName() : rt.sceneName();
        if (entry.loadScene && !entry.sceneName.empty() &&
            (forceReloadingScene || upcoming != entry.sceneName))
            rt.LoadScene(entry.sceneName);
    }
    currentScreen = gameScreen;
    // A stage may have a theme of its own instead of the gameplay screen's song.
    if (gameScreen == GameScreen::Gameplay && SCR_main::Instance())
        if (const std::string* stageSong = SCR_main::Instance()->StageSong(SCR_main::level()))
            song = stageSong;
    if (song && !song->empty() && MusicPlayer::Instance())
        MusicPlayer::Instance()->SwitchSong(*song);
    switching_ = false;
    if (std::optional<SwitchRequest> next = std::exchange(nextSwitch_, std::nullopt))
        SwitchToScreen(next->screen, next->forceReload);
}

void UIManager::ShowPause(bool paused) {
    if (!gameplay) return;
    if (paused)
        gameplay->PauseGame();
    else
        gameplay->Resume();
}

void UIManager::ShowRevived() {
    if (gameplay) gameplay->ShowRevived();
}

void UIManager::ResumeMusic() {
    if (MusicPlayer::Instance()) MusicPlayer::Instance()->Resume();
}

void UIManager::StopMusic() {
    if (MusicPlayer::Instance()) MusicPlayer::Instance()->Stop();
}

void UIManager::SwitchToMainMenu() {
    SCR_main::score() = 0;
    SCR_main::level() = 0;
    // An offer left open by a stage that is going away must neither show over the menu nor
    // revive that stage later.
    DropOffer();
    SwitchToScreen(GameScreen::MainMenu, false);
}

void UIManager::SwitchToOptions() {
    SwitchToScreen(GameScreen::Options, false);
}

void UIManager::SwitchToLevelSelection() {
    SwitchToScreen(GameScreen::LevelSelection, false);
}

void UIManager::SwitchToCharacterSelection() {
    // The saved campaign is cleared only once a hero is chosen, so backing out keeps it.
    SwitchToScreen(GameScreen::CharacterSelection, false);
}

void UIManager::SwitchToGameplay(bool forceReload) {
    SwitchToScreen(GameScreen::Gameplay, forceReload);
}

void UIManager::SwitchToGameOver() {
    SwitchToScreen(GameScreen::GameOver, false);
    const SCR_main* main = SCR_main::Instance().get();
    if (main && MusicPlayer::Instance())
        MusicPlayer::Instance()->PlayStinger(GameOver::playerWon() ? main->victoryStinger
                                                                   : main->defeatStinger);
    // Only a pool of the running scene: one on its way out has nothing left to return.
    BulletsPool* pool = BulletsPool::Instance().get();
    if (pool && pool->gameObject()->isLive()) pool->DespawnAllBulletsInUse();
}

void UIManager::SwitchToGameFinished() {
    SwitchToScreen(GameScreen::GameFinished, false);
}

void UIManager::ShowRatingIfNeeded() {
    SCR_main* main = SCR_main::Instance().get();
    if (main && main->NeedsToShowReviewPopUp(ReviewPopUp::ShouldITurnOnPopUp()) && rateUsPopUp)
        rateUsPopUp->gameObject()->SetActive(true);
}

void UIManager::SetSceneNameForScreen(GameScreen screen, const std::string& sceneName) {
    for (UIScreen& entry : allScreens)
        if (entry.relatedScreen == screen) entry.sceneName = sceneName;
}

void UIManager::ContinueCampaign() {
    SCR_main* main = SCR_main::Instance().get();
    if (!main) return;
    main->playerSelect = SCR_main::isCampaignMeleeCharacter() == 1;
    main->ContinueToNextLevel();
}

bool UIManager::IsReviewPromptShown() const {
    return rateUsPopUp && rateUsPopUp->gameObject()->activeInHierarchy();
}

}  // namespace bladebolt
