#pragma once
// Plays clips for its object. It stops when the object is disabled or destroyed, and with
// playOnAwake it starts whenever it becomes enabled (first of all at creation). Changes to the
// fields reach a playing sound by the end of the frame.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
    BB_COMPONENT(AudioSource)

  public:
    AudioSource() = default;
    // A clone copies the settings, not what is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1; values outside are clamped when applied
    float pitch = 1;
    float panStereo = 0;  // -1 left .. 1 right
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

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
    friend class AudioSystem;
    // Pushes changed fields to the playing clip; the audio system calls it once per frame for
    // the sources it watches (those with a clip playing), so idle sources cost nothing.
    void ApplyChanges(AudioDevice& d);

    static constexpr int kMaxOneShots = 4;
    struct Applied {
        float volume = -1, pitch = -1, pan = 0;
        bool loop = false;
    };
    float appliedVolume() const;
    void Remember();

    VoiceId voice_ = kNoVoice;
    Applied applied_;
    std::array<VoiceId, kMaxOneShots> oneShots_{};
    int nextOneShot_ = 0;
    AudioSystem* watchedBy_ = nullptr;
    int32_t watchIndex_ = -1;
};

}  // namespace engine
