/*
 * Interpolates the local position from originPosition along a difference that BeginPass works out
 * once per pass.
 */
#include "game/ui/animation/ElementMoveAC.h"

#include "engine/core/Transform.h"

namespace bladebolt {

void ElementMoveAC::SetStartAndEndPositions(const engine::Vector3& start,
                                            const engine::Vector3& destiny) {
    // The current pass keeps its old diff; the next Play works out a new one from these values.
    originPosition = start;
    destinyPosition = destiny;
}

// As an offset, (1, 1, 1) from origin (2, 0, 0) gives (3, 1, 1).
engine::Vector3 ElementMoveAC::DestinyPosition() const {
    // The offset stays apart from the origin, so enabling the element again does not add the
    // origin a second time.
    return setDestinyPositionAsOriginPositionOffset ? originPosition + destinyPosition
                                                    : destinyPosition;
}

void ElementMoveAC::PrepareOnEnable() {
    // Captured before the automatic start, so BeginPass already measures from the place the
    // element had when enabled.
    if (setOriginPositionOnEnable) originPosition = transform()->localPosition();
}

bool ElementMoveAC::BeginPass() {
    diff = DestinyPosition() - originPosition;
    if (setStartingPositionAtStart) PutAtStart();
    return true;
}

void ElementMoveAC::PutAtFactor(float factor) {
    transform()->SetLocalPosition(originPosition + diff * factor);
}

void ElementMoveAC::PutAtStart() {
    transform()->SetLocalPosition(originPosition);
}
void ElementMoveAC::PutAtTarget() {
    transform()->SetLocalPosition(DestinyPosition());
}

void ElementMoveAC::PutAtStopValue() {
    if (setTargetPositionAtStop) PutAtTarget();
}

}  // namespace bladebolt
