#pragma once
// A sound object riding on whatever makes the sound: one clip, played honouring the sound-effects
// switch, with an optional slight random pitch and a volume that falls off with the distance from
// the listening point.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Random.h"

namespace bladebolt {

class SCR_sound : public engine::Behaviour {
    BB_COMPONENT(SCR_sound)
  public:
    bool randomPitch = false;
    bool distanceOn = false;
    engine::Ref<engine::AudioSource> audioSrc;

    void StartUp(const std::shared_ptr<engine::AudioClip>& fxClip, bool _randomPitch,
                 bool _distanceOn);
    void PlaySound();
    // The same, its variation drawn from `variation` rather than the game's shared generator: for
    // sounds that play on their own clock (footsteps), which must not move the fight's numbers.
    void PlaySound(engine::RandomGenerator& variation);

  private:
    float contentVolume = -1;  // the source's own volume, read at the first play
};

}  // namespace bladebolt
