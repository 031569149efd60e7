#pragma once
// The game's members of the state dump: the game-wide statics, the running stage, the hero, the
// enemies, the pick-ups and the projectiles in flight. Members that do not apply right now (no
// stage loaded, no hero) are null.
#include <nlohmann/json_fwd.hpp>

namespace bladebolt {

void DumpGameState(nlohmann::json& state);

}  // namespace bladebolt
