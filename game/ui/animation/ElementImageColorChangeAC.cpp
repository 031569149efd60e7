/*
 * Blends an image's colour from startColor to targetColor, with every access going through
 * GetImage.
 */
#include "game/ui/animation/ElementImageColorChangeAC.h"

#include "engine/core/GameObject.h"

namespace bladebolt {

void ElementImageColorChangeAC::Stop() {
    // Fetched even when setTargetColorAtStop is false, so Stop also adds an image to an element
    // without one.
    GetImage();
    CurveElementAC::Stop();
}

bool ElementImageColorChangeAC::BeginPass() {
    GetImage();
    diff = targetColor - startColor;
    if (setStartingColorAtStart) PutAtStart();
    return true;
}

void ElementImageColorChangeAC::PutAtFactor(float factor) {
    // The factor is not clamped, so a curve that rises above 1 overshoots targetColor.
    GetImage()->color = startColor + diff * factor;
}

void ElementImageColorChangeAC::PutAtStopValue() {
    if (setTargetColorAtStop) PutAtTarget();
}

engine::Image* ElementImageColorChangeAC::GetImage() {
    if (!image) image = GetComponent<engine::Image>();
    if (!image) image = gameObject()->AddComponent<engine::Image>();
    return image.get();
}

}  // namespace bladebolt
