#pragma once
// The floating bar above a character: a small world canvas whose fill shows the health left,
// which keeps facing the camera flat and fades out when the character dies.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace bladebolt {

class HealthBar : public engine::Behaviour {
    BB_COMPONENT(HealthBar)
  public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> cGRoup;
    engine::Ref<engine::Image> healthBar;
    float fadeOutDuration = 0.5f;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { StopAllRoutines(); }
    void OnDestroy() override { StopAllRoutines(); }

    void Initialize(bool isPlayer);
    void UpdateHealthBar(float fillAmount);
    void Kill();

  private:
    engine::Routine Fade();

    // What the last turn toward the camera started from; the same again turns the same way.
    struct Facing {
        engine::Quaternion view;            // the camera's rotation
        engine::Quaternion around, turned;  // the parent's rotation, the bar's own after
    };
    Facing faced_{};
    bool hasFaced_ = false;
};

}  // namespace bladebolt
