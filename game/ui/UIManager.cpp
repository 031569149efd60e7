#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/ads/AdMediationManager.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"
#include "game/ui/ReviewPopUp.h"

namespace bladebolt {

using namespace engine;

namespace {

// Seconds a boss song takes to fade in over the stage's.
constexpr float kCrossfadeSeconds = 1.5f;
// How far the song dips under a stinger, and how fast it goes down and comes back.
constexpr float kStingerDuck = 0.35f;
constexpr float kStingerDuckPerSecond = 5.0f;
constexpr float kStingerReturnPerSecond = 1.2f;

// Another source beside the content's music source, on the same object.
AudioSource* MusicSource(const AudioSource& like, bool loop) {
    AudioSource* s = like.gameObject()->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = like.volume;
    return s;
}

}  // namespace

void UIManager::Awake() {
    if (Instance() && Instance().get() != this) {
        // The boot scene may be built again; the first screen manager stays in charge.
        Runtime::Current()->Destroy(gameObject());
        return;
    }
    Instance() = this;
    if (videoAdOffer) videoAdOffer->SetActive(false);
    Runtime::Current()->DontDestroyOnLoad(gameObject());
    SwitchToScreen(startingScreen, false);
}

void UIManager::Start() {
    // The first screen's song may have been chosen before the audio source was enabled.
    if (SCR_main::musOn() == 1 && audioSource && audioSource->clip && !audioSource->isPlaying())
        audioSource->Play();
}

namespace {

// Living enemies from which the fight counts as heavy, and how far the music dips then.
constexpr int kHeavyFightEnemies = 4;
constexpr float kDuckedMusic = 0.7f;
constexpr float kDuckPerSecond = 0.6f;

bool HeavyFight() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    return stage && !SCR_stage::paused() && !SCR_stage::stageIsFinished() &&
           static_cast<int>(stage->currentEnemies.size()) >= kHeavyFightEnemies;
}

}  // namespace

void UIManager::Update() {
    const float dt = Time::unscaledDeltaTime();
    const float wanted = HeavyFight() ? kDuckedMusic : 1.0f;
    // Both run every frame, whatever the first one says.
    const bool stingerChanged = UpdateStinger(dt);
    const bool crossfadeChanged = UpdateCrossfade(dt);
    bool changed = stingerChanged || crossfadeChanged;
    if (musicDuck_ != wanted) {
        musicDuck_ = Mathf::MoveTowards(musicDuck_, wanted, dt * kDuckPerSecond);
        changed = true;
    }
    if (changed) ApplyMusicVolume();
}

bool UIManager::UpdateStinger(float dt) {
    stingerLeft_ = std::max(0.0f, stingerLeft_ - dt);
    const float wanted = stingerLeft_ > 0 ? kStingerDuck : 1.0f;
    if (stingerDuck_ == wanted) return false;
    const float rate = wanted < stingerDuck_ ? kStingerDuckPerSecond : kStingerReturnPerSecond;
    stingerDuck_ = Mathf::MoveTowards(stingerDuck_, wanted, dt * rate);
    return true;
}

bool UIManager::UpdateCrossfade(float dt) {
    if (crossfade_ >= 1) return false;
    crossfade_ = std::min(1.0f, crossfade_ + dt / kCrossfadeSeconds);
    if (crossfade_ >= 1) EndCrossfade();
    return true;
}

void UIManager::EndCrossfade() {
    crossfade_ = 1;
    if (!fadingSource_) return;
    fadingSource_->Stop();
    fadingSource_->clip.reset();
}

void UIManager::ApplyMusicVolume() {
    if (!audioSource) return;
    if (contentMusicVolume_ < 0) contentMusicVolume_ = audioSource->volume;
    const float gain = SCR_main::Instance() ? SCR_main::Instance()->settings.MusicGain() : 1.0f;
    const float song = contentMusicVolume_ * gain * musicDuck_ * stingerDuck_;
    // Equal power: two unrelated songs half-way through the fade sound as loud as one.
    const float in = std::sin(crossfade_ * Mathf::PI * 0.5f);
    audioSource->volume = song * in;
    if (fadingSource_) fadingSource_->volume = song * std::sqrt(1.0f - in * in);
    if (stingerSource_) stingerSource_->volume = contentMusicVolume_ * gain;
}

void UIManager::SwitchToScreen(GameScreen gameScreen, bool forceReloadingScene) {
    if (switching_) {
        nextSwitch_ = SwitchRequest{gameScreen, forceReloadingScene};
        return;
    }
    switching_ = true;
    const std::string* song = nullptr;
    Runtime& rt = *Runtime::Current();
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
    if (song && !song->empty()) {
        currentSongPath = *song;
        if (SCR_main::musOn() == 1) UpdateMusic(currentSongPath);
    }
    switching_ = false;
    if (std::optional<SwitchRequest> next = std::exchange(nextSwitch_, std::nullopt))
        SwitchToScreen(next->screen, next->forceReload);
}

void UIManager::UpdateMusic(const std::string& clipPath) {
    if (clipPath.empty()) return;  // no screen has asked for a song yet
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip || !audioSource) return;
    EndCrossfade();
    // Unloading the song about to play again would leave the source with nothing (or a freed
    // clip on engines that free on unload).
    if (audioSource->clip && playingSongPath_ != clipPath) Resources::UnloadAsset(playingSongPath_);
    audioSource->clip = std::move(clip);
    playingSongPath_ = clipPath;
    ApplyMusicVolume();
    if (audioSource->isActiveAndEnabled()) audioSource->Play();
}

void UIManager::PlaySong(const std::string& clipPath) {
    if (clipPath.empty() || clipPath == currentSongPath) return;
    currentSongPath = clipPath;
    if (SCR_main::musOn() == 1) CrossfadeTo(currentSongPath);
}

void UIManager::AddSources() {
    if (!audioSource || fadingSource_) return;
    fadingSource_ = MusicSource(*audioSource, true);
    stingerSource_ = MusicSource(*audioSource, false);
}

void UIManager::CrossfadeTo(const std::string& clipPath) {
    AddSources();
    if (!audioSource || !fadingSource_ || !audioSource->isPlaying()) {
        UpdateMusic(clipPath);
        return;
    }
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip) return;
    // The song playing goes on in its source, fading out; the other source brings the new one.
    EndCrossfade();
    std::swap(audioSource, fadingSource_);
    if (playingSongPath_ != clipPath) Resources::UnloadAsset(playingSongPath_);
    audioSource->clip = std::move(clip);
    playingSongPath_ = clipPath;
    crossfade_ = 0;
    ApplyMusicVolume();
    if (audioSource->isActiveAndEnabled()) audioSource->Play();
}

void UIManager::PlayStinger(const std::string& clipPath) {
    AddSources();
    if (clipPath.empty() || SCR_main::musOn() != 1 || !stingerSource_) return;
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip || !stingerSource_->isActiveAndEnabled()) return;
    stingerSource_->clip = clip;
    stingerLeft_ = clip->length();
    ApplyMusicVolume();
    stingerSource_->Play();
}

void UIManager::ResumeMusic() {
    UpdateMusic(currentSongPath);
}

void UIManager::StopMusic() {
    if (!audioSource) return;
    EndCrossfade();
    if (stingerSource_) stingerSource_->Stop();
    audioSource->Stop();
    if (!audioSource->clip) return;
    audioSource->clip.reset();
    Resources::UnloadAsset(playingSongPath_);
    playingSongPath_.clear();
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
    if (const SCR_main* main = SCR_main::Instance().get())
        PlayStinger(GameOver::playerWon() ? main->victoryStinger : main->defeatStinger);
    // Only a pool of the running scene: one on its way out has nothing left to return.
    BulletsPool* pool = BulletsPool::Instance().get();
    if (pool && pool->gameObject()->isLive()) pool->DespawnAllBulletsInUse();
}

void UIManager::SwitchToGameFinished() {
    SwitchToScreen(GameScreen::GameFinished, false);
}

void UIManager::ShowRatingIfNeeded() {
    SCR_main* main = SCR_main::Instance().get();
    if (main && main->NeedsToShowReviewPopUp() && rateUsPopUp)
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
