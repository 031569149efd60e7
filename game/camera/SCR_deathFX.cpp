/*
 * Requests the delayed destruction on the first Update; the flag keeps later frames from asking
 * again.
 */
#include "game/camera/SCR_deathFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace bladebolt {

namespace {
constexpr float kLifeSeconds = 1.0f;
}  // namespace

void SCR_deathFX::Update() {
    if (removalRequested) return;
    removalRequested = true;
    runtime()->Destroy(gameObject(), kLifeSeconds);
}

}  // namespace bladebolt
