/*
 * Interpolates the minimum and maximum anchors together and re-fits the rectangle after each
 * change. PrepareOnEnable can capture the current anchors as the origin, BeginPass works out both
 * differences, and PutAtFactor applies one factor to both. The anchor writes go through
 * PutAnchors, which keeps the offsets in step.
 */
#include "game/ui/animation/ElementRectMoveAC.h"

#include "engine/core/GameObject.h"
#include "game/util/TransformExtensions.h"

namespace bladebolt {

using engine::Vector2;

void ElementRectMoveAC::SetStartAndEndPositions(const Vector2& startMinAnchor,
                                                const Vector2& startMaxAnchor,
                                                const Vector2& endMinAnchor,
                                                const Vector2& endMaxAnchor) {
    originMinAnchor = startMinAnchor;
    originMaxAnchor = startMaxAnchor;
    destinyMinAnchor = endMinAnchor;
    destinyMaxAnchor = endMaxAnchor;
}

// The offsets stay apart from the origin, so enabling the element again does not add the origin
// a second time.
Vector2 ElementRectMoveAC::DestinyMinAnchor() const {
    // As an offset, 0.25 from an origin anchor of 0.5 gives 0.75.
    return setDestinyPositionAsOriginAnchorOffset ? originMinAnchor + destinyMinAnchor
                                                  : destinyMinAnchor;
}

Vector2 ElementRectMoveAC::DestinyMaxAnchor() const {
    return setDestinyPositionAsOriginAnchorOffset ? originMaxAnchor + destinyMaxAnchor
                                                  : destinyMaxAnchor;
}

void ElementRectMoveAC::Play() {
    // Set before the base call, which returns early on an inactive element, so the flag is true
    // even when no routine starts.
    isAnimating = true;
    CurveElementAC::Play();
}

void ElementRectMoveAC::Stop() {
    CurveElementAC::Stop();
    isAnimating = false;
}

void ElementRectMoveAC::PrepareOnEnable() {
    // Fetched even with both flags off, so the element has its rectangle from enabling on.
    engine::RectTransform& rect = CachedRect();
    if (setOriginAnchorsOnEnable) {
        originMinAnchor = rect.anchorMin;
        originMaxAnchor = rect.anchorMax;
    }
    // Comes after the capture: with both flags on, the anchors keep their values and only the
    // offsets are reset.
    if (setAnchorsFromOriginOnEnable) PutAtStart();
}

bool ElementRectMoveAC::BeginPass() {
    diffMinAnchor = DestinyMinAnchor() - originMinAnchor;
    diffMaxAnchor = DestinyMaxAnchor() - originMaxAnchor;
    if (setStartingAnchorAndPositionAtStart) PutAtStart();
    return true;
}

void ElementRectMoveAC::PutAtFactor(float factor) {
    // With x anchors going from 0 and 0.5 to 0.5 and 1, factor 0.5 gives 0.25 and 0.75, so the
    // width stays the same; unequal differences would resize the element.
    PutAnchors(originMinAnchor + diffMinAnchor * factor, originMaxAnchor + diffMaxAnchor * factor);
}

void ElementRectMoveAC::PutAtStart() {
    PutAnchors(originMinAnchor, originMaxAnchor);
}
void ElementRectMoveAC::PutAtTarget() {
    PutAnchors(DestinyMinAnchor(), DestinyMaxAnchor());
}

void ElementRectMoveAC::PutAtStopValue() {
    if (setTargetAnchorAndPositionAtStop) PutAtTarget();
}

void ElementRectMoveAC::AfterStep() {
    ResetOffsets(CachedRect());
}

engine::RectTransform& ElementRectMoveAC::CachedRect() {
    if (!cachedRectTransform) cachedRectTransform = GetComponent<engine::RectTransform>();
    // The result is returned as a reference, so a missing component is added before it is
    // dereferenced.
    if (!cachedRectTransform)
        cachedRectTransform = gameObject()->AddComponent<engine::RectTransform>();
    return *cachedRectTransform;
}

void ElementRectMoveAC::PutAnchors(const Vector2& min, const Vector2& max) {
    engine::RectTransform& rect = CachedRect();
    rect.anchorMin = min;
    rect.anchorMax = max;
    // Must follow the anchor writes, so that the element fills the new span.
    ResetOffsets(rect);
}

}  // namespace bladebolt
