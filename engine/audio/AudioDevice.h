#pragma once
// Where sound goes: a fixed set of voices, each playing one clip with its own volume, pitch,
// looping and stereo pan. Volume falloff with distance is the game's business.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one playback. Stale ids (the voice ended and was reused) answer as stopped.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Starts the clip from its beginning. kNoVoice when the clip is empty or every voice is busy.
    virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // -1 full left, 0 centre, 1 full right; a stereo clip keeps its own image.
    virtual void SetPan(VoiceId voice, float pan) = 0;

    // Once per frame, with real (unscaled) seconds.
    virtual void Update(float unscaledDt) = 0;
    // Stops the voices playing this clip and frees what the device holds for it.
    virtual void Unload(const AudioClip& clip) = 0;
    virtual void StopAll() = 0;
    // While paused (application in the background) voices hold their place.
    virtual void SetPaused(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    virtual int playingCount() const = 0;
    // False for the silent device.
    virtual bool audible() const = 0;
};

inline constexpr int kMaxVoices = 64;
// Pitch is kept within this range on every device.
inline constexpr float kMinPitch = 0.05f;
inline constexpr float kMaxPitch = 4.0f;

// Headless runs get the silent device; otherwise OpenAL, falling back to silence with one warning
// when the machine has no sound output.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless);

}  // namespace engine
