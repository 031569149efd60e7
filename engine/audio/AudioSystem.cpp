#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : device_(CreateAudioDevice(Application::isHeadless())) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

AudioSystem* AudioSystem::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetOrAddSystem<AudioSystem>() : nullptr;
}

// Sound runs in real time: a paused game (time scale 0) still hears its interface.
void AudioSystem::AfterLateUpdate() {
    device_->Update(Time::unscaledDeltaTime());
}

}  // namespace engine
