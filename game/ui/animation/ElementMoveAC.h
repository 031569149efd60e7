#pragma once
// Moves an element's local position from an origin to a destination.
#include "engine/math/Vector3.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementMoveAC final : public CurveElementAC {
    BB_COMPONENT(ElementMoveAC)
  public:
    bool setStartingPositionAtStart = true;
    bool setTargetPositionAtStop = true;
    engine::Vector3 originPosition{0, 0, 0};
    engine::Vector3 destinyPosition{1, 1, 1};
    bool setOriginPositionOnEnable = false;
    // The destination is an offset from the origin.
    bool setDestinyPositionAsOriginPositionOffset = false;

    void SetStartAndEndPositions(const engine::Vector3& start, const engine::Vector3& destiny);
    // The destination the element moves to (origin + offset when it is given as an offset).
    engine::Vector3 DestinyPosition() const;

  protected:
    const char* RoutineName() const override { return "Move"; }
    void PrepareOnEnable() override;
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override;
    void PutAtTarget() override;
    void PutAtStopValue() override;

  private:
    engine::Vector3 diff;
};

}  // namespace bladebolt
