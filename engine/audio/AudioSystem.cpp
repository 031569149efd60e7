#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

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
    for (size_t i = watched_.size(); i-- > 0;) {
        AudioSource* s = watched_[i];
        if (device_->IsPlaying(s->voice_))
            s->ApplyChanges(*device_);
        else
            Unwatch(s);  // finished: nothing left to change
    }
    device_->Update(Time::unscaledDeltaTime());
}

void AudioSystem::Watch(AudioSource* source) {
    if (source->watchedBy_ == this) return;
    if (source->watchedBy_) source->watchedBy_->Unwatch(source);
    source->watchedBy_ = this;
    source->watchIndex_ = static_cast<int32_t>(watched_.size());
    watched_.push_back(source);
}

void AudioSystem::Unwatch(AudioSource* source) {
    if (source->watchedBy_ != this) return;
    const auto at = static_cast<size_t>(source->watchIndex_);
    watched_[at] = watched_.back();
    watched_[at]->watchIndex_ = static_cast<int32_t>(at);
    watched_.pop_back();
    source->watchedBy_ = nullptr;
    source->watchIndex_ = -1;
}

// Sources that outlive the system (torn down later) must not point at it.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : watched_) {
        s->watchedBy_ = nullptr;
        s->watchIndex_ = -1;
    }
}

}  // namespace engine
