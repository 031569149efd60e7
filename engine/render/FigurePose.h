#pragma once
// Poses a figure built from primitives (children "Body", "Head", "ArmL", "ArmR", "LegL", "LegR",
// and "Weapon" under "ArmR"; missing parts are skipped) from the mix of its Animation's states,
// every frame before drawing. Poses go by state name:
//   idle            breathing: body bob, arms sway
//   run             stride: legs swing opposite each other, arms counter-swing, body leans in
//   hurt            recoil backwards
//   death           falls backwards to the ground over the state
//   roll            tumbles a full turn about the right axis, crouched low
//   attack*, swing* the right arm swings an arc (wind-up, strike, recover)
//   shoot*, fire*   the right arm points forward and kicks back
// Limbs turn about the top of their mesh (shoulder, hip); whole-body motions turn every part
// about the feet or, for the roll, about the figure's middle. Parts keep the placement they had
// when first posed as their rest pose.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RegisteredList.h"

namespace engine {

class Animation;
class RenderSystem;
class Transform;

class FigurePose final : public Component {
    BB_COMPONENT(FigurePose)
  public:
    enum Part { Body, Head, ArmL, ArmR, LegL, LegR, Weapon, kPartCount };
    static const char* PartName(Part p);

    FigurePose() = default;
    FigurePose(const FigurePose& o) : Component(o), intensity(o.intensity) {}

    // Scales every swing and lean (0 freezes the figure in its rest pose).
    float intensity = 1.0f;

    // Applies this frame's pose; the render system calls it after LateUpdate.
    void ApplyPose();
    // Forgets the rest pose and part look-up (after rebuilding the figure's parts).
    void Rebind() { bound_ = false; }

    void OnEnable() override;
    void OnDisable() override;

    // One state's contribution: per part a turn about its joint and an offset, and a turn of
    // the whole figure about `wholePivot`, all in the figure root's space.
    struct PartDelta {
        Quaternion rotation;
        Vector3 offset;
    };
    struct StatePose {
        std::array<PartDelta, kPartCount> parts{};
        Quaternion wholeRotation;
        Vector3 wholePivot;
        Vector3 wholeOffset;
    };
    struct Metrics {
        float groundY = 0.0f;
        float height = 1.8f;
        float bodyHalfDepth = 0.15f;
    };
    // The pose of state `name` at normalised time `t` (0..1) for a figure of these proportions.
    static StatePose PoseFor(std::string_view name, float t, const Metrics& m, float intensity);

  private:
    struct PartBinding {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 pivot;  // joint, in the parent's space
    };
    void Bind();
    void Compose(const StatePose& pose, int part, Vector3& pos, Quaternion& rot) const;

    std::array<PartBinding, kPartCount> parts_{};
    Metrics metrics_;
    bool bound_ = false;
    Ref<Animation> animation_;
    RenderSystem* system_ = nullptr;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
