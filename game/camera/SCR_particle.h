#pragma once
// An effect object. Only Kill exists so far: stopping the emission and removing the effect once
// its particles have died come with the effects.
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace bladebolt {

class SCR_particle : public engine::Behaviour {
    BB_COMPONENT(SCR_particle)
  public:
    void Kill() { engine::Runtime::Current()->Destroy(gameObject()); }
};

}  // namespace bladebolt
