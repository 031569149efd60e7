#pragma once
// The closing scene of the game: its sky, and the hero the player finished with standing at the
// scene's spawn point.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace bladebolt {

class SCR_gameComplete : public engine::Behaviour {
    BB_COMPONENT(SCR_gameComplete)
  public:
    std::shared_ptr<engine::Material> skyBoxMaterial;

    void Awake() override;
};

}  // namespace bladebolt
