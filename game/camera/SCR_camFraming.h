#pragma once
// Frames the hero for the moments of a stage. Until the stage starts, the view sits a little
// ahead (`introLift`) so the hero stays low in the picture, clear of the countdown above it.
// Keeps a big foe in the picture with the hero. While a boss-sized enemy fights within reach,
// the stage camera's framing offset leans part of the way toward it and backs off along the view
// until the hero stays in the middle band of the picture and the foe shows from its feet to its
// bar; when the foe falls or leaves, the offset eases back. The stage camera's own rules (follow
// at its offset, stay inside the stage's margins, ease) go on as they are.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace bladebolt {

class SCR_camStage;
class SCR_character;

class SCR_camFraming : public engine::Behaviour {
    BB_COMPONENT(SCR_camFraming)
  public:
    float bigScale = 1.5f;                  // enemies scaled at least this much are framed
    float reach = 12;                       // ground distance beyond which a foe is left alone
    float lean = 0.4f;                      // the share of the way toward the foe the view leans
    float pullBackMax = 12;                 // along the view, units
    float easeRate = 2.5f;                  // per second, toward the framing asked for
    float heroTop = 2.4f;                   // the hero's height with its bar
    float foeTop = 2.4f;                    // a foe's height with its bar before its scale
    float heroLow = 0.2f, heroHigh = 0.8f;  // the hero's band, of the picture's height
    float foeLow = 0.08f, foeHigh = 0.86f;
    float sideMargin = 0.06f;            // of the picture's width, either side
    engine::Vector3 introLift{0, 0, 0};  // added to the follow offset until the stage starts

    void Start() override;
    void Update() override;

    // The pull-back and lean currently applied (for tests and the debug overlay).
    float pullBack() const { return pull_; }

  private:
    SCR_character* FramedFoe(const engine::Vector3& hero) const;
    // The least pull-back along the view that fits hero and foe with the view leaned by `shift`.
    float PullBackFor(const engine::Vector3& hero, const engine::Vector3& foe, float foeHeight,
                      const engine::Vector3& shift) const;
    bool Fits(const engine::Vector3& eye, const engine::Vector3& hero, const engine::Vector3& foe,
              float foeHeight) const;
    float ViewportY(const engine::Vector3& eye, const engine::Vector3& p, float& x) const;

    engine::Ref<SCR_camStage> stageCam_;
    engine::Ref<engine::Camera> camera_;
    engine::Quaternion view_{};
    engine::Vector3 shift_{0, 0, 0};
    engine::Vector3 lift_{0, 0, 0};
    float pull_ = 0;
};

}  // namespace bladebolt
