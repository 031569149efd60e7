#pragma once
// The game playing itself, for demos and end-to-end checks: it enters the chosen stage with the
// chosen hero, starts it as the countdown would, and fights through the same named input a
// player uses (left stick to move, right stick to aim, which also attacks; Jump to roll).
#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"

namespace engine {
class Runtime;
}

namespace bladebolt {

// Adds the bot to `rt`; it survives scene loads. Without --stage it plays "stage1", without
// --hero the melee hero.
void InstallAutoplay(engine::Runtime& rt, const AppOptions& options);

// Adds "autoplay" to the state dump: its phase, the stage's result and score, the hero's health
// and the enemies alive. Nothing when no bot was installed.
void DumpAutoplayState(nlohmann::json& state);

}  // namespace bladebolt
