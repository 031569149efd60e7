#pragma once
// Tints an element's image, all four channels (unclamped in between). An element without an
// image gets one when the animation first needs it.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class ElementImageColorChangeAC final : public CurveElementAC {
    BB_COMPONENT(ElementImageColorChangeAC)
  public:
    bool setStartingColorAtStart = true;
    bool setTargetColorAtStop = true;
    engine::Color startColor = engine::Color::white();
    engine::Color targetColor = engine::Color::white();

    engine::Image* Image() { return GetImage(); }

    void Stop() override;

  protected:
    const char* RoutineName() const override { return "ChangeColor"; }
    bool BeginPass() override;
    void PutAtFactor(float factor) override;
    void PutAtStart() override { GetImage()->color = startColor; }
    void PutAtTarget() override { GetImage()->color = targetColor; }
    void PutAtStopValue() override;

  private:
    engine::Image* GetImage();

    engine::Color diff;
    engine::Ref<engine::Image> image;
};

}  // namespace bladebolt
