#include "game/core/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

namespace {

// Seconds a boss song takes to fade in over the stage's.
constexpr float kCrossfadeSeconds = 1.5f;
// How far the song dips under a stinger, and how fast it goes down and comes back.
constexpr float kStingerDuck = 0.35f;
constexpr float kStingerDuckPerSecond = 5.0f;
constexpr float kStingerReturnPerSecond = 1.2f;
// How far the music dips under a heavy fight, and how fast.
constexpr float kDuckedMusic = 0.7f;
constexpr float kDuckPerSecond = 0.6f;

// Another source beside the content's music source, on the same object.
AudioSource* MusicSource(const AudioSource& like, bool loop) {
    AudioSource* s = like.gameObject()->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = like.volume;
    return s;
}

}  // namespace

void MusicPlayer::Awake() {
    if (!Instance()) Instance() = this;
}

void MusicPlayer::Use(const Ref<AudioSource>& source, HeavyFightQuery heavyFight) {
    source_ = source;
    heavyFight_ = heavyFight;
}

void MusicPlayer::Start() {
    // The first screen's song may have been chosen before the audio source was enabled.
    if (SCR_main::musOn() == 1 && source_ && source_->clip && !source_->isPlaying())
        source_->Play();
}

void MusicPlayer::Update() {
    const float dt = Time::unscaledDeltaTime();
    // All three run every frame, whatever the others say.
    const bool stingerChanged = UpdateStinger(dt);
    const bool crossfadeChanged = UpdateCrossfade(dt);
    const bool duckChanged = UpdateDuck(dt);
    if (stingerChanged || crossfadeChanged || duckChanged) ApplyVolume();
}

bool MusicPlayer::UpdateDuck(float dt) {
    const float wanted = heavyFight_ && heavyFight_() ? kDuckedMusic : 1.0f;
    if (musicDuck_ == wanted) return false;
    musicDuck_ = Mathf::MoveTowards(musicDuck_, wanted, dt * kDuckPerSecond);
    return true;
}

bool MusicPlayer::UpdateStinger(float dt) {
    stingerLeft_ = std::max(0.0f, stingerLeft_ - dt);
    const float wanted = stingerLeft_ > 0 ? kStingerDuck : 1.0f;
    if (stingerDuck_ == wanted) return false;
    const float rate = wanted < stingerDuck_ ? kStingerDuckPerSecond : kStingerReturnPerSecond;
    stingerDuck_ = Mathf::MoveTowards(stingerDuck_, wanted, dt * rate);
    return true;
}

bool MusicPlayer::UpdateCrossfade(float dt) {
    if (crossfade_ >= 1) return false;
    crossfade_ = std::min(1.0f, crossfade_ + dt / kCrossfadeSeconds);
    if (crossfade_ >= 1) EndCrossfade();
    return true;
}

void MusicPlayer::EndCrossfade() {
    crossfade_ = 1;
    if (!fadingSource_) return;
    fadingSource_->Stop();
    fadingSource_->clip.reset();
}

void MusicPlayer::ApplyVolume() {
    if (!source_) return;
    if (contentVolume_ < 0) contentVolume_ = source_->volume;
    const float gain = SCR_main::Instance() ? SCR_main::Instance()->settings.MusicGain() : 1.0f;
    const float song = contentVolume_ * gain * musicDuck_ * stingerDuck_;
    // Equal power: two unrelated songs half-way through the fade sound as loud as one.
    const float in = std::sin(crossfade_ * Mathf::PI * 0.5f);
    source_->volume = song * in;
    if (fadingSource_) fadingSource_->volume = song * std::sqrt(1.0f - in * in);
    if (stingerSource_) stingerSource_->volume = contentVolume_ * gain;
}

void MusicPlayer::SwitchSong(const std::string& clipPath) {
    currentSongPath = clipPath;
    if (SCR_main::musOn() == 1) Play(currentSongPath);
}

void MusicPlayer::Play(const std::string& clipPath) {
    if (clipPath.empty()) return;  // no screen has asked for a song yet
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip || !source_) return;
    EndCrossfade();
    // Unloading the song about to play again would leave the source with nothing (or a freed
    // clip on engines that free on unload).
    if (source_->clip && playingSongPath_ != clipPath) Resources::UnloadAsset(playingSongPath_);
    source_->clip = std::move(clip);
    playingSongPath_ = clipPath;
    ApplyVolume();
    if (source_->isActiveAndEnabled()) source_->Play();
}

void MusicPlayer::PlaySong(const std::string& clipPath) {
    if (clipPath.empty() || clipPath == currentSongPath) return;
    currentSongPath = clipPath;
    if (SCR_main::musOn() == 1) CrossfadeTo(currentSongPath);
}

void MusicPlayer::AddSources() {
    if (!source_ || fadingSource_) return;
    fadingSource_ = MusicSource(*source_, true);
    stingerSource_ = MusicSource(*source_, false);
}

void MusicPlayer::CrossfadeTo(const std::string& clipPath) {
    AddSources();
    if (!source_ || !fadingSource_ || !source_->isPlaying()) {
        Play(clipPath);
        return;
    }
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip) return;
    // The song playing goes on in its source, fading out; the other source brings the new one.
    EndCrossfade();
    std::swap(source_, fadingSource_);
    if (playingSongPath_ != clipPath) Resources::UnloadAsset(playingSongPath_);
    source_->clip = std::move(clip);
    playingSongPath_ = clipPath;
    crossfade_ = 0;
    ApplyVolume();
    if (source_->isActiveAndEnabled()) source_->Play();
}

void MusicPlayer::PlayStinger(const std::string& clipPath) {
    AddSources();
    if (clipPath.empty() || SCR_main::musOn() != 1 || !stingerSource_) return;
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(clipPath);
    if (!clip || !stingerSource_->isActiveAndEnabled()) return;
    stingerSource_->clip = clip;
    stingerLeft_ = clip->length();
    ApplyVolume();
    stingerSource_->Play();
}

void MusicPlayer::Resume() {
    Play(currentSongPath);
}

void MusicPlayer::Stop() {
    if (!source_) return;
    EndCrossfade();
    if (stingerSource_) stingerSource_->Stop();
    source_->Stop();
    if (!source_->clip) return;
    source_->clip.reset();
    Resources::UnloadAsset(playingSongPath_);
    playingSongPath_.clear();
}

}  // namespace bladebolt
