/*
 * Drives a canvas group's alpha from startAlpha to targetAlpha, with every access going through
 * GetCanvasGroup.
 */
#include "game/ui/animation/ElementCanvasGroupAplhaChangeAC.h"

#include "engine/core/GameObject.h"

namespace bladebolt {

void ElementCanvasGroupAplhaChangeAC::Stop() {
    GetCanvasGroup();
    CurveElementAC::Stop();
}

bool ElementCanvasGroupAplhaChangeAC::BeginPass() {
    GetCanvasGroup();
    // Fading from 1 to 0.2 gives -0.8, so factor 0.5 puts the alpha at 0.6.
    diff = targetAlpha - startAlpha;
    if (setStartingColorAtStart) PutAtStart();
    return true;
}

void ElementCanvasGroupAplhaChangeAC::PutAtFactor(float factor) {
    GetCanvasGroup()->alpha = startAlpha + diff * factor;
}

void ElementCanvasGroupAplhaChangeAC::PutAtStopValue() {
    if (setTargetColorAtStop) PutAtTarget();
}

engine::CanvasGroup* ElementCanvasGroupAplhaChangeAC::GetCanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    // Added only when the lookup finds none; the stored reference spares later frames the search.
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    return canvasGroup.get();
}

}  // namespace bladebolt
