#pragma once
// Moves an element's world position through a list of destinations, one leg per duration. On the
// way back (ping-pong modes) it retraces its legs in reverse order to where the pass began.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementMoveMultipleAC final : public CurveElementAC {
    BB_COMPONENT(ElementMoveMultipleAC)
  public:
    bool setStartingPositionAtStart = true;
    bool setTargetPositionAtStop = true;
    engine::Vector3 originPosition{0, 0, 0};
    std::vector<engine::Vector3> destinyPositions;
    bool setOriginPositionOnEnable = false;

    void SetStartAndEndPositions(const engine::Vector3& start,
                                 const std::vector<engine::Vector3>& destinations);
    int CurrentDestinationIndex() const { return currentDestinationIndex; }

  protected:
    const char* RoutineName() const override { return "Move"; }
    void PrepareOnEnable() override;
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override;
    void PutAtTarget() override;
    void PutAtStopValue() override;
    void OnTargetReached() override;
    void OnStartReached() override;

  private:
    int LastIndex() const { return static_cast<int>(destinyPositions.size()) - 1; }
    bool ListHoldsCurrentLeg();
    void RecalculateDiff();
    // Leg k as the way back runs it: from where it began on the way out.
    void PrepareLegBack(int k);

    int currentDestinationIndex = 0;
    engine::Vector3 basePosition;
    engine::Vector3 diff;
    // Where the first leg of this pass began (the way back ends there).
    engine::Vector3 passStartPosition;
    // Before the first pass there is no last destination to start from.
    bool hasBasePosition = false;
};

}  // namespace bladebolt
