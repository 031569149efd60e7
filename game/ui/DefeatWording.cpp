/*
 * Picks the label's wording on each enable by asking LostToTheClock.
 */
#include "game/ui/DefeatWording.h"

#include "game/ui/OutcomeBanner.h"

namespace bladebolt {

void DefeatWording::OnEnable() {
    if (label) label->SetText(LostToTheClock() ? timeUp : beaten);
}

}  // namespace bladebolt
