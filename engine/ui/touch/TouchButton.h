#pragma once
// An on-screen button answering a button name ("Jump", "Pause"). A press seen during one frame
// reads as GetButtonDown in the next (when game code asks), like a key press does.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class TouchButton final : public Component, public IPointerHandler {
    BB_COMPONENT(TouchButton)
  public:
    TouchButton() = default;
    TouchButton(const TouchButton& o)
        : Component(o),
          buttonName(o.buttonName),
          graphic(o.graphic),
          normalColor(o.normalColor),
          pressedColor(o.pressedColor) {}

    std::string buttonName = "Jump";
    Ref<Graphic> graphic;  // tinted while held (default: the Graphic on this object)
    // The tints at rest and while held. A clear rest tint makes the button a pressed look alone,
    // laid over a control drawn elsewhere.
    Color normalColor = Color::white();
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};

    bool GetButton() const;
    bool GetButtonDown() const;
    bool GetButtonUp() const;
    // Lets go without a release edge.
    void Release();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnEnable() override { Tint(); }
    void OnDisable() override { Release(); }

  private:
    static constexpr int kNoPointer = -1000;
    void Tint();

    int pointer_ = kNoPointer;
    int downFrame_ = -1;
    int upFrame_ = -1;
};

}  // namespace engine
