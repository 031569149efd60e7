/*
 * Start sets the tip at fromAngle, then Update moves it at an even angular speed; capping time_ at
 * sweepTime makes the last step land exactly on toAngle.
 */
#include "game/camera/SlashArc.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace bladebolt {

using namespace engine;

void SlashArc::Start() {
    PlaceTip(fromAngle);
}

void SlashArc::Update() {
    if (time_ >= sweepTime) return;
    time_ = Mathf::Min(sweepTime, time_ + Time::deltaTime());
    const float k = sweepTime > 0 ? time_ / sweepTime : 1.0f;
    PlaceTip(Mathf::Lerp(fromAngle, toAngle, k));
}

// At 0 degrees the tip is `radius` ahead; at 90 it is fully sideways, or overhead when upright.
void SlashArc::PlaceTip(float angle) {
    if (!tip) return;
    const float a = angle * Mathf::Deg2Rad;
    const float side = radius * std::sin(a), ahead = radius * std::cos(a);
    tip->SetLocalPosition(upright ? Vector3{0, height + side, ahead}
                                  : Vector3{side, height, ahead});
}

}  // namespace bladebolt
