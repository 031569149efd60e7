#pragma once
// The silent device: nothing is heard, but every voice plays for exactly as long as it would on a
// real device (clip length / pitch, looping voices until stopped), advanced by Update.
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceSlots.h"

namespace engine {

class NullDevice final : public AudioDevice {
  public:
    VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.Find(voice) != nullptr; }
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPan(VoiceId voice, float pan) override;

    void Update(float unscaledDt) override;
    void Unload(const AudioClip& clip) override;
    void StopAll() override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return master_; }

    int playingCount() const override;
    bool audible() const override { return false; }

    // For tests: what a voice, or the first voice playing a clip, is doing; none when silent.
    struct VoiceState {
        float volume, pitch;
        bool loop;
        double position;  // seconds into the clip
        float pan;
    };
    std::optional<VoiceState> State(VoiceId voice) const;
    std::optional<VoiceState> State(const AudioClip& clip) const;

  private:
    struct Voice {
        bool used = false;
        std::uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        double position = 0;  // seconds into the clip
        double length = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        float pan = 0;
    };

    static VoiceState StateOf(const Voice& v) {
        return {v.volume, v.pitch, v.loop, v.position, v.pan};
    }

    VoiceSlots<Voice> voices_;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace engine
