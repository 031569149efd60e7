#pragma once
// The game's effects, each made from code: short, and faded at both ends. The music is composed
// and rendered by tools/music.
#include <string>
#include <vector>

#include "tools/gensounds/Synth.h"

namespace gensounds {

struct Sound {
    std::string name;
    Buffer samples;
};

std::vector<Sound> MakeEffects();

}  // namespace gensounds
