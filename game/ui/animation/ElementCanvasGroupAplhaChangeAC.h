#pragma once
// Fades an element and everything below it through its canvas group. An element without a
// group gets one when the animation first needs it.
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementCanvasGroupAplhaChangeAC final : public CurveElementAC {
    BB_COMPONENT(ElementCanvasGroupAplhaChangeAC)
  public:
    // Named for a colour, although the value is an alpha.
    bool setStartingColorAtStart = true;
    bool setTargetColorAtStop = true;
    float startAlpha = 0;
    float targetAlpha = 1;

    void Stop() override;

  protected:
    const char* RoutineName() const override { return "ChangeAlpha"; }
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override { GetCanvasGroup()->alpha = startAlpha; }
    void PutAtTarget() override { GetCanvasGroup()->alpha = targetAlpha; }
    void PutAtStopValue() override;

  private:
    engine::CanvasGroup* GetCanvasGroup();

    float diff = 0;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace bladebolt
