#pragma once
// Base of the controls a pointer, the keyboard or a gamepad can operate (Button, Toggle):
// interactable flag and the tint of a target graphic for the normal, highlighted (hovered),
// pressed and disabled states. A press also shrinks the control briefly, and a click plays the
// optional click sound.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class AudioClip;
class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour, public IPointerHandler {
  public:
    Selectable() = default;
    // Copies the settings, not the pointer state.
    Selectable(const Selectable& o)
        : Behaviour(o),
          interactable(o.interactable),
          targetGraphic(o.targetGraphic),
          colors(o.colors),
          navigable(o.navigable),
          selectOnShow(o.selectOnShow),
          clickSound(o.clickSound) {}

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the Graphic on the same object
    ColorBlock colors;
    // Keyboard and gamepad focus: whether it can take the focus at all (a HUD button the stage
    // already answers to stays out), and whether it takes it whenever it is shown.
    bool navigable = true;
    bool selectOnShow = false;
    std::shared_ptr<AudioClip> clickSound;  // optional

    static constexpr float kPressScale = 0.95f;
    static constexpr float kPressSeconds = 0.08f;

    // Own flag, enabled, and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return presses_ > 0; }
    bool isHovered() const { return hovers_ > 0; }
    Graphic* graphic() const;
    // The pointer path calls it for every click it delivers to an interactable control.
    void PlayClickSound(float volume) const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override { ++hovers_; }
    void OnPointerExit(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    void ApplyTint();

  private:
    void StartPressPulse();
    void EndPressPulse();

    int presses_ = 0;
    int hovers_ = 0;
    bool pulsing_ = false;
    bool keyPress_ = false;  // the pulse is from "Submit"
    float pulseLeft_ = 0;    // real seconds the press scale still holds
    Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
