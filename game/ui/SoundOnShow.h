#pragma once
// Plays the object's sound a moment after the object is shown, honouring the effects switch and
// volume: the countdown's beeps keep time with its numbers this way.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SoundOnShow : public engine::Behaviour {
    BB_COMPONENT(SoundOnShow)
  public:
    engine::Ref<engine::AudioSource> sound;
    float delay = 0;  // seconds after showing

    void OnEnable() override;
    void OnDisable() override;
    void Play();

  private:
    float contentVolume = -1;  // the source's own volume, read at the first play
};

}  // namespace bladebolt
