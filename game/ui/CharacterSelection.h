#pragma once
// Hero selection: choosing a hero starts that hero's campaign from its first stage.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class CharacterSelection : public engine::Behaviour {
    BB_COMPONENT(CharacterSelection)
  public:
    static constexpr int kMeleeHero = 0;
    static constexpr int kRangedHero = 1;

    void SelectCharacter(int index);
};

}  // namespace bladebolt
