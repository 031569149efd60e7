#pragma once
// The screen manager: one for the run, surviving every scene load. Switching to a screen shows
// its objects and hides every other screen's, loads its scene and asks the music player for the
// screen's song. It also
// runs the rewarded-video offer after a defeat, opens the review prompt when it is due and
// resumes a saved campaign.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdTypes.h"
#include "game/core/GameState.h"
#include "game/core/StageScreens.h"
#include "game/ui/GameScreen.h"
#include "game/ui/Gameplay.h"
#include "game/ui/UIScreen.h"

namespace bladebolt {

class ReviewPopUp;

class UIManager : public engine::Behaviour, public AdStatusCallback, public StageScreens {
    BB_COMPONENT(UIManager)
  public:
    static engine::Ref<UIManager>& Instance() { return GameState::Current().uiManager; }

    GameScreen startingScreen = GameScreen::Intro;
    GameScreen currentScreen = GameScreen::None;
    std::vector<UIScreen> allScreens;
    engine::Ref<engine::AudioSource> audioSource;  // the music's, handed to the music player
    engine::Ref<engine::GameObject> videoAdOffer;
    engine::Ref<ReviewPopUp> rateUsPopUp;
    engine::Ref<Gameplay> gameplay;  // registers itself before its first frame
    std::function<void(bool)> currentOfferingCallback;

    void Awake() override;

    void SwitchToScreen(GameScreen gameScreen, bool forceReloadingScene);
    // The music switch's operations, which content names on the screen manager.
    void ResumeMusic();
    void StopMusic();
    bool IsScreenActive(GameScreen gameScreen) const { return gameScreen == currentScreen; }

    void SwitchToMainMenu();
    void SwitchToOptions();
    void SwitchToLevelSelection();
    void SwitchToCharacterSelection();
    void SwitchToGameplay(bool forceReload);
    void SwitchToGameOver();
    void SwitchToGameFinished();
    void ShowRatingIfNeeded();
    void SetSceneNameForScreen(GameScreen screen, const std::string& sceneName);
    void ContinueCampaign();

    // Calls `offerCallback` once: true when the player watched the video to the end.
    void OfferVideoAd(std::function<void(bool)> offerCallback);
    void AcceptVideoAd();
    void RefuseAd();
    void onVideoAdWatched(VideoResult result) override;
    void onVideoFailed() override;

    // What the stage asks of the screens.
    void ShowPause(bool paused) override;
    void OfferRevival(std::function<void(bool)> answer) override {
        OfferVideoAd(std::move(answer));
    }
    void ShowResult() override { SwitchToGameOver(); }
    void ShowRevived() override;

    // The review prompt is up (the state dump asks).
    bool IsReviewPromptShown() const;

  private:
    void EndOffer(bool rewarded);
    // Closes the offer without an answer: its stage is going away.
    void DropOffer();

    // A screen shown by a switch may ask for the next one at once (an intro without a logo); that
    // switch waits until this one has applied every entry.
    struct SwitchRequest {
        GameScreen screen;
        bool forceReload;
    };
    bool switching_ = false;
    std::optional<SwitchRequest> nextSwitch_;
};

}  // namespace bladebolt
