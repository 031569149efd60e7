/*
 * Chains the legs of a multi-destination animation. When a leg ends, a handler first puts the
 * element at that end, then chooses the next leg through the shared index, progress and direction.
 * With three destinations the endless ping-pong runs legs 0, 1, 2, back over 2, 1, 0, then out
 * again from 1.
 */
#include "game/ui/animation/LegElementAC.h"

namespace bladebolt {

bool LegElementAC::ListsHoldCurrentLeg() {
    if (currentDestinationIndex < DestinationCount()) return true;
    // Ends the run before a handler uses an index beyond a shortened list.
    isAnimationFinished = true;
    return false;
}

void LegElementAC::OnTargetReached() {
    if (!ListsHoldCurrentLeg()) return;
    PutAtLegEnd();
    const bool last = currentDestinationIndex >= DestinationCount() - 1;
    if (!last) {
        progress = 0;
        ++currentDestinationIndex;
        // Measures from where the element stands, so it must follow both PutAtLegEnd and the index
        // change.
        RecalculateDiff();
        return;
    }
    switch (animationType) {
        case LOOP:
            progress = 0;
            // The next round heads from the last destination straight to destination 0, without
            // returning to the origin first.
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
            // The leg just finished is the first one retraced, hence the unchanged index.
            PrepareLegBack(currentDestinationIndex);
            break;
    }
}

void LegElementAC::OnStartReached() {
    if (!ListsHoldCurrentLeg()) return;
    PutAtLegBase();
    if (currentDestinationIndex > 0) {
        progress = 1;
        PrepareLegBack(currentDestinationIndex - 1);
        return;
    }
    progress = 0;
    isPlayingBackwards = false;
    if (animationType == PINGPONGONCE) isAnimationFinished = true;
    // Back at the origin, the endless ping-pong turns forward toward the second destination: the
    // first was the leg it has just come back along.
    if (animationType == PINGPONG && DestinationCount() > 1) currentDestinationIndex = 1;
    RecalculateDiff();
}

}  // namespace bladebolt
