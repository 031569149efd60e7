#pragma once
// The screens' members of the state dump: what the HUD shows over the fight (`hud`: the clock's
// warning, the boss bar, the low-health glow, the banner of a moment, what the objective counts,
// the arrow to an open way out) and the words of the video
// offer and the result screen (`texts`), so scripts can check what the player reads.
#include <nlohmann/json_fwd.hpp>

namespace bladebolt {

void DumpScreensState(nlohmann::json& state);

}  // namespace bladebolt
