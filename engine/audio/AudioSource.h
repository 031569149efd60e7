#pragma once
// Plays clips for its object. It stops when the object is disabled or destroyed, and with
// playOnAwake it starts whenever it becomes enabled (first of all at creation).
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
    BB_COMPONENT(AudioSource)

  public:
    AudioSource() = default;
    // A clone copies the settings, not what is playing.
    AudioSource(const AudioSource& other);

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1; a playing sound follows
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Plays `clip` from its start, replacing what this source was playing (one-shots go on).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // The clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Plays another clip over the current one, once, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static constexpr int kMaxOneShots = 4;
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId voice_ = kNoVoice;
    std::array<VoiceId, kMaxOneShots> oneShots_{};
    int nextOneShot_ = 0;
};

}  // namespace engine
