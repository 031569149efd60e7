/*
 * Interpolates the local scale from startScale to targetScale, and lets callers put either end
 * directly.
 */
#include "game/ui/animation/ElementScaleAC.h"

#include "engine/core/Transform.h"

namespace bladebolt {

void ElementScaleAC::SetStartingScale() {
    transform()->SetLocalScale(startScale);
}
void ElementScaleAC::SetEndingScale() {
    transform()->SetLocalScale(targetScale);
}

bool ElementScaleAC::BeginPass() {
    diff = targetScale - startScale;
    if (setStartingScaleAtStart) SetStartingScale();
    return true;
}

void ElementScaleAC::PutAtFactor(float factor) {
    // The curve factor is not clamped: going from 0 to 1, a factor of 1.2 gives scale 1.2.
    transform()->SetLocalScale(startScale + diff * factor);
}

void ElementScaleAC::PutAtStopValue() {
    // With both stop flags off, the scale stays as it is.
    if (setStartingScaleAtStop)
        SetStartingScale();
    else if (setTargetScaleAtStop)
        SetEndingScale();
}

}  // namespace bladebolt
