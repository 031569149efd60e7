/*
 * Turns an AudioSource's fields into calls on the audio device of its own runtime. Play starts the
 * main clip in voice_ and puts the source on the AudioSystem's watch list; each frame the system
 * then calls ApplyChanges, which compares the fields with applied_ and sends only the differences.
 * One-shots live in a small ring of voice ids beside the main voice and are not followed after
 * they start. Disabling and destroying both end in Stop, which leaves the watch list and silences
 * everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// The device of the source's own runtime. Only playing brings up the audio system; stopping or
// asking never does.
AudioDevice* Device(const AudioSource& source) {
    AudioSystem* system = GetSystemOf<AudioSystem>(source);
    return system ? &system->device() : nullptr;
}

AudioDevice* DeviceForPlay(const AudioSource& source) {
    AudioSystem* system = GetOrAddSystemOf<AudioSystem>(source);
    return system ? &system->device() : nullptr;
}

}  // namespace

// Voice ids, one-shots and the watch link keep their defaults, so stopping the clone cannot
// silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      panStereo(other.panStereo),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    // The system's list holds raw pointers, so a source left on it would be dereferenced after its
    // destruction.
    if (watchedBy_) watchedBy_->Unwatch(this);
}

float AudioSource::appliedVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Remember() {
    applied_ = {appliedVolume(), pitch, panStereo, loop};
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on '{}' cannot play while disabled", objectName());
        return;
    }
    AudioSystem* system = GetOrAddSystemOf<AudioSystem>(*this);
    if (!system) return;
    AudioDevice& d = system->device();
    // Freeing the old voice first lets a restart succeed even when every voice is busy.
    d.Stop(voice_);
    voice_ = d.Play(*clip, appliedVolume(), pitch, loop);
    // A new voice starts centred, so only another pan has to be sent.
    if (panStereo != 0) d.SetPan(voice_, panStereo);
    Remember();
    if (voice_ != kNoVoice) system->Watch(this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    AudioDevice* d = DeviceForPlay(*this);
    if (!d) return;
    // The oldest one-shot makes room when all slots are taken.
    VoiceId& slot = oneShots_[static_cast<std::size_t>(nextOneShot_)];
    nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
    d->Stop(slot);
    // The volume is fixed here: later field changes reach only voice_. The device clamps the
    // product, so volume 0.5 with scale 3 plays at 1, not 1.5.
    slot = d->Play(*shot, appliedVolume() * std::max(0.0f, volumeScale), pitch, false);
}

void AudioSource::Stop() {
    if (watchedBy_) watchedBy_->Unwatch(this);
    AudioDevice* d = Device(*this);
    if (!d) return;
    d->Stop(voice_);
    voice_ = kNoVoice;
    for (VoiceId& v : oneShots_) {
        d->Stop(v);
        v = kNoVoice;
    }
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device(*this);
    if (!d) return false;
    if (d->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [d](VoiceId v) { return d->IsPlaying(v); });
}

void AudioSource::ApplyChanges(AudioDevice& d) {
    // Comparing the clamped value means that moving volume from 1.5 to 2 sends nothing, while
    // muting sends 0.
    const float v = appliedVolume();
    if (v == applied_.volume && pitch == applied_.pitch && panStereo == applied_.pan &&
        loop == applied_.loop)
        return;
    if (v != applied_.volume) d.SetVolume(voice_, v);
    if (pitch != applied_.pitch) d.SetPitch(voice_, pitch);
    if (panStereo != applied_.pan) d.SetPan(voice_, panStereo);
    if (loop != applied_.loop) d.SetLoop(voice_, loop);
    Remember();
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
