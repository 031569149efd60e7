/*
 * Grows a box outwards from the origin until it takes in each corner.
 */
#include "game/stage/StageBounds.h"

namespace bladebolt {

StageBounds MeasureStage(const std::vector<engine::Vector3>& corners) {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const engine::Vector3& c : corners) {
        if (c.x < minX) minX = c.x;
        if (c.x > maxX) maxX = c.x;
        if (c.z < minZ) minZ = c.z;
        if (c.z > maxZ) maxZ = c.z;
    }
    // The casts drop the fraction: x from -12.7 to 9.9 becomes -12 to 9.
    return {{static_cast<int>(minX), static_cast<int>(maxX)},
            {static_cast<int>(minZ), static_cast<int>(maxZ)}};
}

}  // namespace bladebolt
