#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Only playing brings up the audio system; stopping or asking never does.
AudioDevice* Device() {
    Runtime* runtime = Runtime::Current();
    AudioSystem* system = runtime ? runtime->GetSystem<AudioSystem>() : nullptr;
    return system ? &system->device() : nullptr;
}

AudioDevice* DeviceForPlay() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->device() : nullptr;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_) {}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = voice_ != kNoVoice ? Device() : nullptr)
        d->SetVolume(voice_, effectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioDevice* d = voice_ != kNoVoice ? Device() : nullptr) d->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* d = voice_ != kNoVoice ? Device() : nullptr) d->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioDevice* d = voice_ != kNoVoice ? Device() : nullptr)
        d->SetVolume(voice_, effectiveVolume());
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on '{}' cannot play while disabled", objectName());
        return;
    }
    AudioDevice* d = DeviceForPlay();
    if (!d) return;
    d->Stop(voice_);
    voice_ = d->Play(*clip, effectiveVolume(), pitch_, loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    AudioDevice* d = DeviceForPlay();
    if (!d) return;
    // The oldest one-shot makes room when all slots are taken.
    VoiceId& slot = oneShots_[static_cast<std::size_t>(nextOneShot_)];
    nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
    d->Stop(slot);
    slot = d->Play(*shot, effectiveVolume() * std::max(0.0f, volumeScale), pitch_, false);
}

void AudioSource::Stop() {
    AudioDevice* d = Device();
    if (!d) return;
    d->Stop(voice_);
    voice_ = kNoVoice;
    for (VoiceId& v : oneShots_) {
        d->Stop(v);
        v = kNoVoice;
    }
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    if (!d) return false;
    if (d->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [d](VoiceId v) { return d->IsPlaying(v); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
