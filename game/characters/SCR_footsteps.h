#pragma once
// Quiet footsteps under a running character: one step each time it has covered `stepLength` on
// the ground, so the pace follows its speed. Sound only: it reads the character, changes nothing,
// and draws its variation from a generator of its own so the fight's random numbers stay as they
// were.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace bladebolt {

class SCR_character;
class SCR_sound;

class SCR_footsteps : public engine::Behaviour {
    BB_COMPONENT(SCR_footsteps)
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> stepSound;
    float stepLength = 1.6f;  // ground covered from one step to the next

    void Start() override;
    void Update() override;

  private:
    bool Striding() const;

    std::vector<SCR_sound*> SND_step;
    engine::Ref<SCR_character> character;
    engine::RandomGenerator variation{0x5739u};
    engine::Vector3 last{0, 0, 0};
    float travelled = 0;
    int lastStep = -1;
};

}  // namespace bladebolt
