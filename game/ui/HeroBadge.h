#pragma once
// The HUD's mark of the hero being played: the blade's blue or the bolt's amber with its sign, so
// the two heroes tell apart at a glance (and apart from the enemies' crimson).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class HeroBadge : public engine::Behaviour {
    BB_COMPONENT(HeroBadge)
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> sign;
    engine::Color meleeColor{0.184f, 0.502f, 1, 1};   // #2F80FF
    engine::Color rangedColor{1, 0.690f, 0.125f, 1};  // #FFB020
    std::string meleeSign = "\u2694";
    std::string rangedSign = "\u26a1";

    void OnEnable() override;
};

}  // namespace bladebolt
