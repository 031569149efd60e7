/*
 * Supplies the world positions for a move made of several legs. BeginPass picks destination 0 and
 * the first base, and each leg then runs from basePosition along diff. PutAtLegEnd turns the place
 * reached into the new base, while PrepareLegBack sets up an earlier leg again.
 */
#include "game/ui/animation/ElementMoveMultipleAC.h"

#include "engine/core/Transform.h"

namespace bladebolt {

using engine::Vector3;

void ElementMoveMultipleAC::SetStartAndEndPositions(const Vector3& start,
                                                    const std::vector<Vector3>& destinations) {
    originPosition = start;
    destinyPositions = destinations;
}

void ElementMoveMultipleAC::PrepareOnEnable() {
    if (setOriginPositionOnEnable) originPosition = transform()->position();
}

bool ElementMoveMultipleAC::BeginPass() {
    // RecalculateDiff indexes the list unchecked, so an empty one must end here.
    if (destinyPositions.empty()) return false;
    currentDestinationIndex = 0;
    if (setStartingPositionAtStart) {
        PutAtStart();
        basePosition = originPosition;
    } else if (!hasBasePosition) {
        // Read only on the first pass; later passes without the start flag begin from the stored
        // base.
        basePosition = transform()->position();
    }
    hasBasePosition = true;
    passStartPosition = basePosition;
    RecalculateDiff();
    return true;
}

void ElementMoveMultipleAC::RecalculateDiff() {
    diff = destinyPositions[static_cast<size_t>(currentDestinationIndex)] - basePosition;
}

void ElementMoveMultipleAC::PrepareLegBack(int k) {
    currentDestinationIndex = k;
    // Leg 2 starts at entry 1; leg 0 has no entry before it and starts where the pass began.
    basePosition = k == 0 ? passStartPosition : destinyPositions[static_cast<size_t>(k) - 1];
    RecalculateDiff();
}

void ElementMoveMultipleAC::PutAtFactor(float factor) {
    transform()->SetPosition(basePosition + diff * factor);
}

void ElementMoveMultipleAC::PutAtStart() {
    transform()->SetPosition(originPosition);
}

void ElementMoveMultipleAC::PutAtTarget() {
    if (destinyPositions.empty()) return;
    // An index one past the end wraps round: 3 of 3 destinations gives entry 0.
    const size_t k = static_cast<size_t>(currentDestinationIndex) % destinyPositions.size();
    transform()->SetPosition(destinyPositions[k]);
}

void ElementMoveMultipleAC::PutAtStopValue() {
    if (setTargetPositionAtStop) PutAtTarget();
}

void ElementMoveMultipleAC::PutAtLegEnd() {
    PutAtTarget();
    basePosition = transform()->position();
}

void ElementMoveMultipleAC::PutAtLegBase() {
    transform()->SetPosition(basePosition);
}

}  // namespace bladebolt
