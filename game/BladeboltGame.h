#pragma once
// The game as the engine's plug-in: its types, its start-up and its members of the state dump.
#include <memory>
#include <string>

#include "engine/setup/GamePlugin.h"

namespace bladebolt {

// What a run asks of the game itself, from the program's command line.
struct GameOptions {
    std::string stage;  // "": the campaign starts from the menu
    std::string hero;   // "", "melee" or "ranged"
    bool touch = false;
    bool autoplay = false;
    bool scripted = false;  // an automation script leads the run
};

std::unique_ptr<engine::GamePlugin> CreateBladeboltGame(const GameOptions& options);

}  // namespace bladebolt
