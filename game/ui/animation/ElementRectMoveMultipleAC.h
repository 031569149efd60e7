#pragma once
// Moves an element's anchors through a list of destinations, one leg per duration; entry i of
// both anchor lists is destination i. Playing it again continues from the destination it had
// reached. On the way back (ping-pong modes) it retraces its legs to where the pass began.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/animation/LegElementAC.h"

namespace bladebolt {

class ElementRectMoveMultipleAC final : public LegElementAC {
    BB_COMPONENT(ElementRectMoveMultipleAC)
  public:
    bool setStartingAnchorAndPositionAtStart = true;
    bool setTargetAnchorAndPositionAtStop = true;
    engine::Vector2 originMinAnchor{0, 0};
    engine::Vector2 originMaxAnchor{0, 0};
    std::vector<engine::Vector2> destinyMinAnchors;
    std::vector<engine::Vector2> destinyMaxAnchors;
    bool setOriginAnchorsOnEnable = false;
    bool setAnchorsFromOriginOnEnable = false;

    void SetStartAndEndPositions(const engine::Vector2& startMinAnchor,
                                 const engine::Vector2& startMaxAnchor,
                                 const std::vector<engine::Vector2>& endMinAnchors,
                                 const std::vector<engine::Vector2>& endMaxAnchors);

  protected:
    const char* RoutineName() const override { return "Move"; }
    void PrepareOnEnable() override;
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override;
    void PutAtTarget() override;
    void PutAtStopValue() override;
    void AfterStep() override;
    // Lists of unequal length count as long as the shorter one.
    int DestinationCount() const override;
    void RecalculateDiff() override;
    void PrepareLegBack(int k) override;
    void PutAtLegBase() override;

  private:
    void SetLeg(const engine::Vector2& baseMin, const engine::Vector2& baseMax);
    engine::RectTransform& CachedRect();
    void PutAnchors(const engine::Vector2& min, const engine::Vector2& max);

    engine::Vector2 baseMinAnchor;
    engine::Vector2 baseMaxAnchor;
    engine::Vector2 diffMinAnchor;
    engine::Vector2 diffMaxAnchor;
    // Where the first leg of this pass began (the way back ends there).
    engine::Vector2 passStartMinAnchor;
    engine::Vector2 passStartMaxAnchor;
    engine::Ref<engine::RectTransform> cachedRectTransform;
};

}  // namespace bladebolt
