#pragma once
// The runtime's audio service: owns the device and advances it once per frame in real time.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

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

  private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
