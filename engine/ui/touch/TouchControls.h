#pragma once
// The on-screen controls rig (template Objects/Control/OBJ_touchControls): sticks and buttons
// below a screen canvas. Once made the active rig, it answers the input system's named axis
// and button queries while the game asks for touch input.
//
// Showing and hiding fade the rig (its CanvasGroup) and slide its direct children in from below
// over fadeDuration of real time, so it animates while the game is paused.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Vector3.h"

namespace engine {

class TouchButton;
class TouchStick;

class TouchControls final : public Behaviour, public VirtualInput {
    BB_COMPONENT(TouchControls)
  public:
    TouchControls() = default;
    TouchControls(const TouchControls& o)
        : Behaviour(o),
          fadeDuration(o.fadeDuration),
          slideDistance(o.slideDistance),
          startVisible(o.startVisible) {}
    ~TouchControls() override;

    float fadeDuration = 0.25f;
    float slideDistance = 120;  // canvas units
    bool startVisible = true;

    // Finds the sticks and buttons below and lets go of everything.
    void Initialize();
    void ShowControls(bool animate);
    void HideControls(bool animate);
    // Everything let go and centred; with skipAnimation a running show/hide jumps to its end.
    void ResetAllSwitches(bool skipAnimation);
    void ResetAxes();
    void ResetState();
    // Makes this the rig the input system asks.
    void MakeActive();
    bool isActiveRig() const;
    bool visible() const { return target_ > 0; }

    bool HasAxis(std::string_view name) override;
    float GetAxis(std::string_view name, bool raw) override;
    bool HasButton(std::string_view name) override;
    bool GetButton(std::string_view name) override;
    bool GetButtonDown(std::string_view name) override;
    bool GetButtonUp(std::string_view name) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    TouchButton* FindButton(std::string_view name) const;
    void Apply();

    std::vector<Ref<TouchStick>> sticks_;
    std::vector<Ref<TouchButton>> buttons_;
    std::vector<Ref<Transform>> sliding_;
    std::vector<Vector3> restPositions_;
    float shown_ = 1;  // 0 hidden .. 1 shown
    float target_ = 1;
    bool initialized_ = false;
    bool wasActiveRig_ = false;
};

}  // namespace engine
