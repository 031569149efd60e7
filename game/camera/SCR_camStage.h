#pragma once
// The stage camera: starts in a close-up of the hero and glides out to a fixed framing that
// follows the hero, kept inside the stage's bounds, and publishes the ground point under the
// centre of its view as the listening point of positional sound.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace bladebolt {

class SCR_camStage : public engine::Behaviour {
    BB_COMPONENT(SCR_camStage)
  public:
    float playerFollowSpeed = 0;
    engine::Vector3 offsetDefault{0, 0, 0};
    engine::Vector3 rotDefault{0, 0, 0};  // Euler degrees
    float edgeOffsetSide = 0;
    float edgeOffsetUpper = 0;
    float edgeOffsetLower = 0;
    // Where the intro starts, from the hero's origin, and how it looks (Euler degrees).
    engine::Vector3 introOffset{0, 0.6f, -1};
    engine::Vector3 introEuler{0, 0, 0};
    // Added to offsetDefault while the game runs, by whatever frames the moment (a boss fight,
    // the intro); offsetDefault itself stays the content's value.
    engine::Vector3 framingOffset{0, 0, 0};

    // 0: the intro pose around the target at once; 1: ease in at the follow speed.
    void InitiateStage(int com);
    void UpdateEdgeLimit();
    void SetTarget(engine::Transform* _target) { target = _target; }

    // Jolts the view by up to `strength` units; the jolt dies away within a fraction of a second
    // of real time, so it plays on through a hit-stop.
    void Kick(float strength);
    bool kicking() const { return kick > 0; }

    void Update() override;
    void FixedUpdate() override;

    engine::Transform* targetTransform() const { return target.get(); }
    // Where the camera is heading: x, y, z.
    const std::array<float, 3>& aimedPosition() const { return posTarget; }
    float easeRate() const { return moveSpeed[0]; }
    // The stage has started (InitiateStage(1)): the intro is over.
    bool inPlay() const { return playing; }
    // The offset the camera follows at: the content's plus the framing's.
    engine::Vector3 followOffset() const { return offsetDefault + framingOffset; }

  private:
    void UpdateFollow();
    void ConstrainEdge();
    void UpdateMovement();
    void DisplayCamera();
    void SetSoundCentre();
    void UpdateKick();

    bool playing = false;
    float kick = 0;       // current jolt size
    float kickPhase = 0;  // seconds of real time into the jolt

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> target;
    std::array<float, 4> edgeLimit{};  // min x, max x, max z, min z
    bool hasEdgeLimit = false;
    engine::Vector3 pos{0, 0, 0};
    std::array<float, 3> posTarget{0, 0, 0};
    std::array<engine::Quaternion, 2> rot{engine::Quaternion::identity(),
                                          engine::Quaternion::identity()};  // current, aimed
    std::array<float, 2> fov{45, 45};
    std::array<float, 2> moveSpeed{0, 3};
};

}  // namespace bladebolt
