#pragma once
// The campaign played end to end through the interface, for the demo: the pilot presses the
// controls a player would (new campaign, the hero, continue after each victory, retry after a
// defeat), while the autoplay bot fights the stages. It ends the run on the game-finished screen,
// or when a stage has beaten it too often.
#include <nlohmann/json_fwd.hpp>

#include "game/BladeboltGame.h"

namespace engine {
class Runtime;
}

namespace bladebolt {

void InstallCampaignPilot(engine::Runtime& rt, const GameOptions& options);

// Adds "pilot" to the state dump: its phase, the stages won and the defeats of the current one.
void DumpCampaignPilotState(nlohmann::json& state);

}  // namespace bladebolt
