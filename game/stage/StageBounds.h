#pragma once
// The stage's extent on the ground plane, measured from its corner markers.
#include <array>
#include <vector>

#include "engine/math/Vector3.h"

namespace bladebolt {

struct StageBounds {
    std::array<int, 2> x{0, 0};  // smallest, largest
    std::array<int, 2> z{0, 0};
};

// The extent starts at the origin, so the origin always lies inside the stage; each bound is
// truncated towards zero.
StageBounds MeasureStage(const std::vector<engine::Vector3>& corners);

}  // namespace bladebolt
