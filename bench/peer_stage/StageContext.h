#pragma once
// What the stage's scripts share: the stage generator, the wall footprints, the hero and the
// counters that show the same work was done as on the reference engine.
#include <chrono>
#include <cstdint>
#include <vector>

#include "StageRandom.h"

namespace engine {
class Transform;
}

namespace peer {

// Collision layers by index (the workload names them by bit: 1, 2, 4, 8, 16, 32).
inline constexpr int kWallLayer = 0;
inline constexpr int kEnemyLayer = 1;
inline constexpr int kHeroLayer = 2;
inline constexpr int kProjectileLayer = 3;
inline constexpr int kGroundLayer = 4;
inline constexpr int kHurtboxLayer = 5;
inline constexpr int kWallMask = 1 << kWallLayer;

struct Counters {
    int64_t rays = 0;
    int64_t blocked = 0;
    int64_t hitsEnemy = 0;
    int64_t hitsWall = 0;
    int64_t hitsHero = 0;
    int64_t attacks = 0;
    int64_t recycled = 0;
};

// A wall's ground rectangle: centre and half sizes on x and z.
struct Footprint {
    float cx, cz, hx, hz;
};

struct StageContext {
    StageRandom random{12345};
    std::vector<Footprint> walls;
    engine::Transform* hero = nullptr;
    Counters counters;

    // Time spent in the scripts' fixed-step handlers during the last step.
    std::chrono::steady_clock::time_point logicStart;
    std::chrono::steady_clock::duration logicTime{};
    // Scripts run during the last step (checks that the clocks bracket all of them).
    int scriptsRun = 0;
};

}  // namespace peer
