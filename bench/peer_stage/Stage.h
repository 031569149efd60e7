#pragma once
// Builds the peer stage from ordinary scene objects: ground, walls, hero, enemies, projectiles.
#include "StageContext.h"

namespace engine {
class Runtime;
}

namespace peer {

struct StageSize {
    int enemies = 50;
    int projectiles = 200;
};

// Fills `rt` with the stage; the scripts share `stage`, which must outlive the runtime's steps.
void BuildStage(engine::Runtime& rt, StageContext& stage, const StageSize& size);

}  // namespace peer
