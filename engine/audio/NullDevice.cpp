/*
 * Simulates playback with arithmetic alone. Play takes the first unused slot and notes the clip's
 * length, Update moves each used voice along by frame time times pitch, and a voice ends when its
 * used flag is cleared. Calls that take an id go through voices_.Find and do nothing when it finds
 * no voice.
 */
#include "engine/audio/NullDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times summed in floating point land a hair short of the clip's end.
constexpr double kEndSlack = 1e-6;
}  // namespace

VoiceId NullDevice::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.samples() == 0) return kNoVoice;
    for (int slot = 0; slot < VoiceSlots<Voice>::kCapacity; ++slot) {
        if (voices_[slot].used) continue;
        const VoiceId id = voices_.Claim(slot);
        Voice& v = voices_[slot];
        // The pointer serves only as an identity for Unload and State; the length is copied below,
        // so Update never reads the clip.
        v.clip = &clip;
        v.position = 0;
        v.length = clip.length();
        v.volume = std::clamp(volume, 0.0f, 1.0f);
        v.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        v.loop = loop;
        v.pan = 0;
        return id;
    }
    return kNoVoice;
}

void NullDevice::Stop(VoiceId voice) {
    if (Voice* v = voices_.Find(voice)) v->used = false;
}

void NullDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = voices_.Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = voices_.Find(voice)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void NullDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = voices_.Find(voice)) v->loop = loop;
}

void NullDevice::SetPan(VoiceId voice, float pan) {
    if (Voice* v = voices_.Find(voice)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}

void NullDevice::Update(float unscaledDt) {
    if (paused_ || unscaledDt <= 0) return;
    for (Voice& v : voices_) {
        if (!v.used) continue;
        // Position counts clip seconds, not real ones: at pitch 2, a 2 s clip is over after 1 s of
        // updates.
        v.position += static_cast<double>(unscaledDt) * v.pitch;
        if (v.position < v.length - kEndSlack) continue;
        if (v.loop) {
            // The remainder keeps the overshoot, so a 2 s loop at 2.1 continues from 0.1 and stays
            // in time. Play turns away clips without samples, which keeps a zero length out of the
            // division.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.used = false;
        }
    }
}

void NullDevice::Unload(const AudioClip& clip) {
    for (Voice& v : voices_) {
        if (v.used && v.clip == &clip) v.used = false;
    }
}

void NullDevice::StopAll() {
    for (Voice& v : voices_) v.used = false;
}

void NullDevice::SetMasterVolume(float volume) {
    // Kept apart from the voices: State still reports each voice's own volume.
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

int NullDevice::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

std::optional<NullDevice::VoiceState> NullDevice::State(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? std::optional(StateOf(*v)) : std::nullopt;
}

std::optional<NullDevice::VoiceState> NullDevice::State(const AudioClip& clip) const {
    // When several voices play the clip, the lowest slot answers.
    for (const Voice& v : voices_) {
        if (v.used && v.clip == &clip) return StateOf(v);
    }
    return std::nullopt;
}

}  // namespace engine
