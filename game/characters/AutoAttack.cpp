/*
 * Adds up frame time while running and requests an attack whenever the sum reaches the interval.
 */
#include "game/characters/AutoAttack.h"

#include "engine/core/Time.h"
#include "game/characters/SCR_characterControl.h"

namespace bladebolt {

void AutoAttack::Init(SCR_characterControl* control) {
    characterControl = control;
    attackRate = 1 / attacksPerSecond;
    // Starting from zero delays the first attack by a full interval, 0.5 seconds at 2 attacks per
    // second.
    currentCooldown = 0;
    isInitialized = true;
}

void AutoAttack::Resume() {
    if (isInitialized) return;
    currentCooldown = attackRate;
    isInitialized = true;
}

void AutoAttack::Update() {
    if (!isInitialized || !characterControl) return;
    currentCooldown += engine::Time::deltaTime();
    if (currentCooldown >= attackRate) {
        characterControl->AttackNow();
        currentCooldown = 0;
    }
}

}  // namespace bladebolt
