#pragma once
// Words that depend on how the hero fell: the video offer tells a hero beaten by the clock that
// the time comes back too.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class DefeatWording : public engine::Behaviour {
    BB_COMPONENT(DefeatWording)
  public:
    engine::Ref<engine::Text> label;
    std::string beaten;  // the hero's health ran out
    std::string timeUp;  // the stage's clock ran out

    void OnEnable() override;
};

}  // namespace bladebolt
