#pragma once
// The runtime's audio service: owns the device and advances it once per frame in real time.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class AudioSource;

class AudioSystem final : public RuntimeSystem {
  public:
    // Device chosen by Application::isHeadless().
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);

    // The running runtime's audio system, added on first use; null when no runtime exists.
    static AudioSystem* Current();

    AudioDevice& device() { return *device_; }
    // For an unloaded clip asset: stops whatever plays it and frees the device's copy.
    void Unload(const AudioClip& clip) { device_->Unload(clip); }
    void SetMasterVolume(float volume) { device_->SetMasterVolume(volume); }
    float masterVolume() const { return device_->masterVolume(); }

    void AfterLateUpdate() override;
    void OnApplicationPause(bool paused) override { device_->SetPaused(paused); }

    // Sources with a clip playing, whose field changes reach the sound each frame. Play and
    // Stop keep the list; a finished clip drops out by itself.
    void Watch(AudioSource* source);
    void Unwatch(AudioSource* source);
    size_t watchedCount() const { return watched_.size(); }

    ~AudioSystem() override;

  private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> watched_;
};

}  // namespace engine
