#pragma once
// Moves an element's world position through a list of destinations, one leg per duration. On the
// way back (ping-pong modes) it retraces its legs in reverse order to where the pass began.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/ui/animation/LegElementAC.h"

namespace bladebolt {

class ElementMoveMultipleAC final : public LegElementAC {
    BB_COMPONENT(ElementMoveMultipleAC)
  public:
    bool setStartingPositionAtStart = true;
    bool setTargetPositionAtStop = true;
    engine::Vector3 originPosition{0, 0, 0};
    std::vector<engine::Vector3> destinyPositions;
    bool setOriginPositionOnEnable = false;

    void SetStartAndEndPositions(const engine::Vector3& start,
                                 const std::vector<engine::Vector3>& destinations);

  protected:
    const char* RoutineName() const override { return "Move"; }
    void PrepareOnEnable() override;
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override;
    void PutAtTarget() override;
    void PutAtStopValue() override;
    int DestinationCount() const override { return static_cast<int>(destinyPositions.size()); }
    void RecalculateDiff() override;
    void PrepareLegBack(int k) override;
    void PutAtLegBase() override;
    void PutAtLegEnd() override;

  private:
    engine::Vector3 basePosition;
    engine::Vector3 diff;
    // Where the first leg of this pass began (the way back ends there).
    engine::Vector3 passStartPosition;
    // Before the first pass there is no last destination to start from.
    bool hasBasePosition = false;
};

}  // namespace bladebolt
