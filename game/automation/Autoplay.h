#pragma once
// The game fighting by itself, for demos and end-to-end checks: whenever the gameplay screen
// starts a stage, the bot fights it through the same named input a player uses (left stick to
// move, right stick to aim, which also attacks; Jump to roll). It does not enter stages itself:
// --stage, the campaign pilot or a script takes the game there.
#include <nlohmann/json_fwd.hpp>

#include "game/BladeboltGame.h"

namespace engine {
class Runtime;
}

namespace bladebolt {

// Adds the bot to `rt`; it survives scene loads. A run of one stage (--stage) with no script
// ends when that stage does, won or lost.
void InstallAutoplay(engine::Runtime& rt, const GameOptions& options);

// Adds "autoplay" to the state dump: its phase, the stage's result and score, the hero's health
// and the enemies alive. Nothing when no bot was installed.
void DumpAutoplayState(nlohmann::json& state);

}  // namespace bladebolt
