#pragma once
// An on-screen analogue stick. Its object is the touch zone (a raycast-target image, often
// transparent); the finger that lands in the zone owns the stick until it lifts, wherever it
// wanders. The knob follows the finger within `radius` of the base's centre, and the two axes
// read offset / radius (-1..1, up positive).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class TouchStick final : public Component, public IPointerHandler {
    BB_COMPONENT(TouchStick)
  public:
    TouchStick() = default;
    // Settings only: a copy starts released.
    TouchStick(const TouchStick& o)
        : Component(o),
          horizontalAxis(o.horizontalAxis),
          verticalAxis(o.verticalAxis),
          radius(o.radius),
          base(o.base),
          knob(o.knob),
          floating(o.floating) {}

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 70;        // canvas units the knob may travel
    Ref<RectTransform> base;  // the ring whose centre is the rest position (default: the zone)
    Ref<RectTransform> knob;  // child of the base, anchored at its centre
    bool floating = false;    // the base jumps to where the finger lands

    Vector2 value() const { return value_; }
    bool held() const { return pointer_ != kNoPointer; }
    // Lets go: axes zero, knob centred, a floating base back in place.
    void Release();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { Release(); }

  private:
    static constexpr int kNoPointer = -1000;
    RectTransform* Base() const;
    void Follow(const Vector2& pixels);

    int pointer_ = kNoPointer;
    Vector2 centre_;  // window pixels
    float pixelsPerUnit_ = 1;
    Vector2 value_;
    Vector2 baseRest_;
};

}  // namespace engine
