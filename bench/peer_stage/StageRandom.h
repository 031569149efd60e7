#pragma once
// The workload's own generator (a 31-bit LCG), so every engine draws the very same numbers.
#include <cstdint>

namespace peer {

class StageRandom {
  public:
    explicit StageRandom(uint32_t seed) : s_(seed) {}

    // Uniform in [0, 1).
    double Next() {
        s_ = (s_ * 1103515245u + 12345u) & 0x7fffffffu;
        return static_cast<double>(s_) / 2147483648.0;
    }
    float Range(float lo, float span) { return static_cast<float>(lo + span * Next()); }

  private:
    uint64_t s_;
};

}  // namespace peer
