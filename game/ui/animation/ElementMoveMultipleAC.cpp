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
    if (destinyPositions.empty()) return false;
    currentDestinationIndex = 0;
    if (setStartingPositionAtStart) {
        PutAtStart();
        basePosition = originPosition;
    } else if (!hasBasePosition) {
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
    basePosition = k == 0 ? passStartPosition : destinyPositions[static_cast<size_t>(k) - 1];
    RecalculateDiff();
}

bool ElementMoveMultipleAC::ListHoldsCurrentLeg() {
    // The list may have been replaced by a shorter one while the element ran.
    if (currentDestinationIndex <= LastIndex()) return true;
    isAnimationFinished = true;
    return false;
}

void ElementMoveMultipleAC::PutAtFactor(float factor) {
    transform()->SetPosition(basePosition + diff * factor);
}

void ElementMoveMultipleAC::PutAtStart() {
    transform()->SetPosition(originPosition);
}

void ElementMoveMultipleAC::PutAtTarget() {
    if (destinyPositions.empty()) return;
    const size_t k = static_cast<size_t>(currentDestinationIndex) % destinyPositions.size();
    transform()->SetPosition(destinyPositions[k]);
}

void ElementMoveMultipleAC::PutAtStopValue() {
    if (setTargetPositionAtStop) PutAtTarget();
}

void ElementMoveMultipleAC::OnTargetReached() {
    if (!ListHoldsCurrentLeg()) return;
    PutAtTarget();
    basePosition = transform()->position();
    const bool last = currentDestinationIndex >= LastIndex();
    if (!last) {
        progress = 0;
        ++currentDestinationIndex;
        RecalculateDiff();
        return;
    }
    switch (animationType) {
        case LOOP:
            progress = 0;
            currentDestinationIndex = 0;
            RecalculateDiff();
            break;
        case SINGLE:
            progress = 1;
            isPlayingBackwards = true;
            isAnimationFinished = true;
            RecalculateDiff();
            break;
        default:
            progress = 1;
            isPlayingBackwards = true;
            PrepareLegBack(currentDestinationIndex);
            break;
    }
}

void ElementMoveMultipleAC::OnStartReached() {
    if (!ListHoldsCurrentLeg()) return;
    transform()->SetPosition(basePosition);
    if (currentDestinationIndex > 0) {
        progress = 1;
        PrepareLegBack(currentDestinationIndex - 1);
        return;
    }
    progress = 0;
    isPlayingBackwards = false;
    if (animationType == PINGPONGONCE) isAnimationFinished = true;
    RecalculateDiff();
}

}  // namespace bladebolt
