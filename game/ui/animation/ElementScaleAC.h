#pragma once
// Grows or shrinks an element (its local scale, all three axes alike).
#include "engine/math/Vector3.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementScaleAC final : public CurveElementAC {
    BB_COMPONENT(ElementScaleAC)
  public:
    bool setStartingScaleAtStart = true;
    // Stop puts the start scale back; it wins over setTargetScaleAtStop.
    bool setStartingScaleAtStop = false;
    bool setTargetScaleAtStop = true;
    engine::Vector3 startScale{0, 0, 0};
    engine::Vector3 targetScale{1, 1, 1};

    void SetStartingScale();
    void SetEndingScale();

  protected:
    const char* RoutineName() const override { return "ScaleUp"; }
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override { SetStartingScale(); }
    void PutAtTarget() override { SetEndingScale(); }
    void PutAtStopValue() override;

  private:
    engine::Vector3 diff;
};

}  // namespace bladebolt
