#pragma once
// The game's sounds, each made from code: effects (short, faded at both ends) and music loops
// (whose last sample flows into the first), a minute or more each.
#include <string>
#include <vector>

#include "tools/gensounds/Synth.h"

namespace gensounds {

struct Sound {
    std::string name;
    Buffer samples;
};

std::vector<Sound> MakeEffects();
Buffer MakeMenuMusic();
Buffer MakeStageMusic();
Buffer MakeStageMusic2();
Buffer MakeBossMusic();

}  // namespace gensounds
