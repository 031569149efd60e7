/*
 * Supplies the anchors for a move made of several legs. A leg is a base pair plus a difference
 * pair, both set by SetLeg from the current anchors, the pass start or an earlier destination.
 * PutAtFactor interpolates along that leg, and PutAtLegBase returns exactly to its base. The
 * destination index survives from one pass to the next, so it is brought into range before use.
 */
#include "game/ui/animation/ElementRectMoveMultipleAC.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/util/TransformExtensions.h"

namespace bladebolt {

using engine::Vector2;

void ElementRectMoveMultipleAC::SetStartAndEndPositions(const Vector2& startMinAnchor,
                                                        const Vector2& startMaxAnchor,
                                                        const std::vector<Vector2>& endMinAnchors,
                                                        const std::vector<Vector2>& endMaxAnchors) {
    originMinAnchor = startMinAnchor;
    originMaxAnchor = startMaxAnchor;
    destinyMinAnchors = endMinAnchors;
    destinyMaxAnchors = endMaxAnchors;
}

int ElementRectMoveMultipleAC::DestinationCount() const {
    // With 3 minimum and 2 maximum anchors the count is 2, so an index below it is valid in both
    // lists.
    return static_cast<int>(std::min(destinyMinAnchors.size(), destinyMaxAnchors.size()));
}

void ElementRectMoveMultipleAC::PrepareOnEnable() {
    engine::RectTransform& rect = CachedRect();
    if (setOriginAnchorsOnEnable) {
        originMinAnchor = rect.anchorMin;
        originMaxAnchor = rect.anchorMax;
    }
    if (setAnchorsFromOriginOnEnable) PutAtStart();
}

bool ElementRectMoveMultipleAC::BeginPass() {
    const int count = DestinationCount();
    // Also keeps the modulo below from dividing by zero.
    if (count == 0) return false;
    // The index is not set back to 0, so the pass goes on from the stored one; 3 with 3
    // destinations wraps to 0, which also covers a list that has become shorter.
    currentDestinationIndex %= count;
    if (setStartingAnchorAndPositionAtStart) PutAtStart();
    // Read after PutAtStart, so this is the origin when the start flag is set and otherwise
    // wherever the element stands.
    passStartMinAnchor = CachedRect().anchorMin;
    passStartMaxAnchor = CachedRect().anchorMax;
    RecalculateDiff();
    return true;
}

void ElementRectMoveMultipleAC::RecalculateDiff() {
    // The leg begins at the anchors as they are now, so place the element before calling this.
    SetLeg(CachedRect().anchorMin, CachedRect().anchorMax);
}

void ElementRectMoveMultipleAC::PrepareLegBack(int k) {
    currentDestinationIndex = k;
    if (k == 0) {
        // No destination comes before the first, so its leg starts where the pass began.
        SetLeg(passStartMinAnchor, passStartMaxAnchor);
    } else {
        const size_t before = static_cast<size_t>(k) - 1;
        // Leg 2 runs from destination 1 to destination 2; the difference still points forwards.
        SetLeg(destinyMinAnchors[before], destinyMaxAnchors[before]);
    }
}

// currentDestinationIndex must already be set and below DestinationCount(), as neither list is
// checked here. From base 0.25 to destination 1 the difference is 0.75.
void ElementRectMoveMultipleAC::SetLeg(const Vector2& baseMin, const Vector2& baseMax) {
    const size_t k = static_cast<size_t>(currentDestinationIndex);
    baseMinAnchor = baseMin;
    baseMaxAnchor = baseMax;
    diffMinAnchor = destinyMinAnchors[k] - baseMinAnchor;
    diffMaxAnchor = destinyMaxAnchors[k] - baseMaxAnchor;
}

void ElementRectMoveMultipleAC::PutAtFactor(float factor) {
    PutAnchors(baseMinAnchor + diffMinAnchor * factor, baseMaxAnchor + diffMaxAnchor * factor);
}

void ElementRectMoveMultipleAC::PutAtStart() {
    PutAnchors(originMinAnchor, originMaxAnchor);
}

void ElementRectMoveMultipleAC::PutAtTarget() {
    const int count = DestinationCount();
    if (count == 0) return;
    // Wrapped here as well, because Stop can ask for the target without a BeginPass before it.
    const size_t k = static_cast<size_t>(currentDestinationIndex % count);
    PutAnchors(destinyMinAnchors[k], destinyMaxAnchors[k]);
}

void ElementRectMoveMultipleAC::PutAtStopValue() {
    if (setTargetAnchorAndPositionAtStop) PutAtTarget();
}

void ElementRectMoveMultipleAC::PutAtLegBase() {
    // Uses the stored base rather than a factor of 0, for which the curve may not return 0.
    PutAnchors(baseMinAnchor, baseMaxAnchor);
}

void ElementRectMoveMultipleAC::AfterStep() {
    ResetOffsets(CachedRect());
}

engine::RectTransform& ElementRectMoveMultipleAC::CachedRect() {
    if (!cachedRectTransform) cachedRectTransform = GetComponent<engine::RectTransform>();
    if (!cachedRectTransform)
        cachedRectTransform = gameObject()->AddComponent<engine::RectTransform>();
    return *cachedRectTransform;
}

void ElementRectMoveMultipleAC::PutAnchors(const Vector2& min, const Vector2& max) {
    engine::RectTransform& rect = CachedRect();
    rect.anchorMin = min;
    rect.anchorMax = max;
    ResetOffsets(rect);
}

}  // namespace bladebolt
