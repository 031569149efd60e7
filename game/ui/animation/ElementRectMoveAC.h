#pragma once
// Moves an element's anchors inside its parent's rectangle, so its place and size follow the
// parent; the element always fills exactly the area its anchors span.
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementRectMoveAC final : public CurveElementAC {
    BB_COMPONENT(ElementRectMoveAC)
  public:
    bool setStartingAnchorAndPositionAtStart = true;
    bool setTargetAnchorAndPositionAtStop = true;
    engine::Vector2 originMinAnchor{0, 0};
    engine::Vector2 originMaxAnchor{0, 0};
    engine::Vector2 destinyMinAnchor{0, 0};
    engine::Vector2 destinyMaxAnchor{0, 0};
    bool setOriginAnchorsOnEnable = false;
    // The destination anchors are offsets from the origin anchors.
    bool setDestinyPositionAsOriginAnchorOffset = false;
    bool setAnchorsFromOriginOnEnable = false;

    void SetStartAndEndPositions(const engine::Vector2& startMinAnchor,
                                 const engine::Vector2& startMaxAnchor,
                                 const engine::Vector2& endMinAnchor,
                                 const engine::Vector2& endMaxAnchor);
    // The destination anchors (origin + offset when they are given as offsets).
    engine::Vector2 DestinyMinAnchor() const;
    engine::Vector2 DestinyMaxAnchor() const;

    // Unlike the other elements, this one is wanted from Play on and unwanted from Stop on.
    void Play() override;
    void Stop() override;

  protected:
    const char* RoutineName() const override { return "Move"; }
    void PrepareOnEnable() override;
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override;
    void PutAtTarget() override;
    void PutAtStopValue() override;
    void AfterStep() override;

  private:
    engine::RectTransform& CachedRect();
    void PutAnchors(const engine::Vector2& min, const engine::Vector2& max);

    engine::Vector2 diffMinAnchor;
    engine::Vector2 diffMaxAnchor;
    engine::Ref<engine::RectTransform> cachedRectTransform;
};

}  // namespace bladebolt
