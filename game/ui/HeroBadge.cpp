/*
 * Sets the badge's colour and sign on each enable from playerSelect, falling back to melee without
 * an SCR_main.
 */
#include "game/ui/HeroBadge.h"

#include "game/core/SCR_main.h"

namespace bladebolt {

void HeroBadge::OnEnable() {
    const SCR_main* main = SCR_main::Instance().get();
    const bool melee = !main || main->playerSelect;
    if (image) image->color = melee ? meleeColor : rangedColor;
    if (sign) sign->SetText(melee ? meleeSign : rangedSign);
}

}  // namespace bladebolt
