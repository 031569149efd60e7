#pragma once
// Announces an arrival: plays its clip once as its object enters the stage, heard at full volume
// wherever the camera looks (the boss comes in at the far end of the arena).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_entranceSound : public engine::Behaviour {
    BB_COMPONENT(SCR_entranceSound)
  public:
    std::shared_ptr<engine::AudioClip> entranceSound;

    void Start() override;
};

}  // namespace bladebolt
