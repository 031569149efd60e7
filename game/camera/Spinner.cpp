#include "game/camera/Spinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace bladebolt {

using namespace engine;

void Spinner::Start() {
    home_ = transform()->localPosition();
}

void Spinner::Update() {
    const float dt = Time::deltaTime();
    if (degreesPerSecond != 0) transform()->Rotate(axis, degreesPerSecond * dt, Space::Self);
    if (bobHeight == 0 || bobPeriod <= 0) return;
    // Wrapped so that a long stage keeps the sine's argument small and exact.
    time_ = std::fmod(time_ + dt, bobPeriod);
    const float lift = bobHeight * std::sin(2 * Mathf::PI * time_ / bobPeriod);
    transform()->SetLocalPosition(home_ + Vector3{0, lift, 0});
}

}  // namespace bladebolt
