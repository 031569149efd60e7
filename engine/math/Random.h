#pragma once
// Deterministic pseudo-random numbers (xoshiro128**): the same seed replays the same sequence on
// every platform, which automation runs and replays rely on.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t NextUInt();

    // [0, 1], both ends included.
    float Value();
    // [min, max], both ends included.
    float Range(float min, float max);
    // [min, max): max is excluded; returns min when max <= min.
    int Range(int min, int max);
    // Uniform inside the unit disc.
    Vector2 InsideUnitCircle();
    // Uniform on the surface of the unit sphere.
    Vector3 OnUnitSphere();
    // Uniform inside the unit ball.
    Vector3 InsideUnitSphere();
    // Uniformly distributed orientation.
    Quaternion Rotation();

  private:
    uint32_t s_[4] = {};
};

// The engine's one shared generator, for gameplay code that just wants "a random number".
class Random {
  public:
    static RandomGenerator& Generator();
    static void InitState(uint32_t seed) { Generator().Seed(seed); }

    static float Value() { return Generator().Value(); }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static int Range(int min, int max) { return Generator().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
    static Vector3 OnUnitSphere() { return Generator().OnUnitSphere(); }
    static Vector3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
    static Quaternion Rotation() { return Generator().Rotation(); }
};

}  // namespace engine
