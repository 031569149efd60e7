#pragma once
// The screen manager: one for the run, surviving every scene load. Switching to a screen shows
// its objects and hides every other screen's, loads its scene and changes the music. It also
// runs the rewarded-video offer after a defeat, opens the review prompt when it is due and
// resumes a saved campaign.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdTypes.h"
#include "game/core/GameState.h"
#include "game/ui/GameScreen.h"
#include "game/ui/Gameplay.h"
#include "game/ui/UIScreen.h"

namespace bladebolt {

class ReviewPopUp;

class UIManager : public engine::Behaviour, public AdStatusCallback {
    BB_COMPONENT(UIManager)
  public:
    static engine::Ref<UIManager>& Instance() { return GameState::Current().uiManager; }

    GameScreen startingScreen = GameScreen::Intro;
    GameScreen currentScreen = GameScreen::None;
    std::vector<UIScreen> allScreens;
    engine::Ref<engine::AudioSource> audioSource;
    std::string currentSongPath;  // the last song asked for, also while music is off
    engine::Ref<engine::GameObject> videoAdOffer;
    engine::Ref<ReviewPopUp> rateUsPopUp;
    engine::Ref<Gameplay> gameplay;  // registers itself before its first frame
    std::function<void(bool)> currentOfferingCallback;

    void Awake() override;
    void Start() override;
    // Ducks the music a little under heavy action.
    void Update() override;
    // The music at the player's volume, ducked or not.
    void ApplyMusicVolume();

    void SwitchToScreen(GameScreen gameScreen, bool forceReloadingScene);
    void UpdateMusic(const std::string& clipPath);
    void ResumeMusic();
    // Changes the song outside a screen switch (a boss wave), honouring the music switch: the
    // new song fades in over the old one.
    void PlaySong(const std::string& clipPath);
    // A short piece over the song (victory, defeat, revival, stage start), which dips under it.
    void PlayStinger(const std::string& clipPath);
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

    // The review prompt is up (the state dump asks).
    bool IsReviewPromptShown() const;

  private:
    void EndOffer(bool rewarded);
    // Closes the offer without an answer: its stage is going away.
    void DropOffer();

    // The second song source and the stinger source, beside the content's music source.
    void AddSources();
    void CrossfadeTo(const std::string& clipPath);
    void EndCrossfade();
    // Dips under a stinger, fades between songs; true when a volume changed.
    bool UpdateStinger(float dt);
    bool UpdateCrossfade(float dt);

    // The song in the audio source, by the resource path it was loaded from.
    std::string playingSongPath_;
    float musicDuck_ = 1;
    // The song fading out while the next one fades in `audioSource`; the two sources swap roles
    // at every crossfade. Stingers have a source of their own.
    engine::Ref<engine::AudioSource> fadingSource_;
    engine::Ref<engine::AudioSource> stingerSource_;
    float crossfade_ = 1;    // 0..1 of the way from the fading song to the new one
    float stingerLeft_ = 0;  // seconds of stinger still to play
    float stingerDuck_ = 1;
    float contentMusicVolume_ = -1;  // the source's own volume, read at the first change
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
