// Start-up, revival, the invulnerability window and contacts of the player control.
#include "game/characters/SCR_characterControl.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/characters/AutoAttack.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_reticle.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_collectable.h"
#include "game/stage/SCR_portal.h"
#include "game/stage/SCR_stage.h"

// The resource header needs the full JSON type to build its file records.
#include <nlohmann/json.hpp>

namespace bladebolt {

using namespace engine;

// The health component comes first, because its own StartUp refills the health and builds the bar.
// The reticle is cleared before the load, so a missing marker leaves none and ReticleOn then does
// nothing.
void SCR_characterControl::StartUp() {
    character = GetComponent<SCR_character>();
    characterHealth = GetComponent<SCR_characterHealth>();
    autoAttack = GetComponent<AutoAttack>();
    if (characterHealth) characterHealth->StartUp(0);
    ResetStickAim();
    main = SCR_main::Instance();
    reticle = nullptr;
    if (main && main->reticleOn)
        if (auto marker = Resources::Load<Template>("Objects/Gui/OBJ_reticle");
            marker && marker->root())
            reticle = runtime()
                          ->Instantiate(*marker->root(), Vector3::zero(), Quaternion::identity())
                          ->GetComponent<SCR_reticle>();
    // Taking the current state keeps the first Update from treating a game that is already paused
    // as a fresh pause.
    pauseStatus = SCR_stage::paused();
}

void SCR_characterControl::ResetStickAim() {
    localAimMode = true;
    localAimVel = 0;
    localAimAngle = 0;
    localAimTargetAngle = 0;
}

void SCR_characterControl::Update() {
    // Acts on the change only: entering a pause stops the auto attack once, while leaving one just
    // records the new state, so control runs again in the same frame.
    if (SCR_stage::paused() != pauseStatus) {
        if (SCR_stage::paused()) Pause();
        pauseStatus = SCR_stage::paused();
    }
    if (!pauseStatus) UpdateControl();
    if (invulnerableCounter > 0) {
        // Clamping to exactly zero makes the equality test below reliable: with 0.01 left and a
        // frame of 0.016 the result is 0, not -0.006. StopFlash then also clears the character's
        // invulnerable flag.
        invulnerableCounter = Mathf::Max(0.0f, invulnerableCounter - Time::deltaTime());
        if (invulnerableCounter == 0 && character) character->StopFlash();
    }
}

void SCR_characterControl::InitAutoAttack() {
    if (!autoAttack) return;
    autoAttack->Init(this);
    autoAttack->Pause();
}

void SCR_characterControl::Pause() {
    if (autoAttack) autoAttack->Pause();
}

// Returns false when no window is configured. The caller has to set the character's flag from the
// result afterwards, because StartFlash may stop a running flash, and that clears the flag.
bool SCR_characterControl::StartInvulnerability() {
    if (invulnerableTime <= 0) return false;
    invulnerableCounter = invulnerableTime;
    // Blinks until the counter stops it.
    if (character) character->StartFlash(FlashType::Blink, 10000);
    return true;
}

void SCR_characterControl::ReticleOn(bool com) {
    if (reticle) reticle->Appear(com);
}

void SCR_characterControl::Revive() {
    if (characterHealth) characterHealth->Revive();
    ResetStickAim();
    if (!character) return;
    character->invulnerable = StartInvulnerability();
    if (main) character->PowerBoostStart(main->revivalPowerBoost, main->revivalPowerBoostDuration);
}

// Atan2 takes x first, so the angle grows clockwise from up: (1, 1) gives 45 degrees and a push to
// the left gives -90. Its length of 1.41 is cut to a tilt of 1.
float SCR_characterControl::GetJoyAngle(float x, float y, float& tilt) {
    float m = Mathf::Sqrt(x * x + y * y);
    // A centred stick has no heading and would divide by zero. The 0 returned here equals "up", so
    // only the tilt tells the two apart.
    if (m < 0.0001f) {
        tilt = 0;
        return 0;
    }
    tilt = Mathf::Min(m, 1.0f);
    return Mathf::Atan2(x / m, y / m) * 57.29578f;
}

void SCR_characterControl::OnTriggerEnter(Collider* other) {
    if (!character || character->stunned == Stun::Dead || !other) return;
    if (!other->CompareTag("Collectable")) return;
    auto* pickUp = other->GetComponent<SCR_collectable>();
    if (!pickUp || !pickUp->isActive) return;
    // The values are read after Collect, so the pick-up has to outlive that call.
    pickUp->Collect();
    if (pickUp->healthRecovery > 0 && characterHealth)
        characterHealth->AddHealth(pickUp->healthRecovery);
    if (pickUp->powerBoost > 0)
        character->PowerBoostStart(pickUp->powerBoost, pickUp->powerBoostDuration);
}

// Testing during the contact, not just at its start, lets a portal that turns active around a
// waiting hero still count.
void SCR_characterControl::OnTriggerStay(Collider* other) {
    if (!character || character->stunned == Stun::Dead || !other) return;
    if (!other->CompareTag("Portal")) return;
    if (auto* portal = other->GetComponent<SCR_portal>(); portal && portal->isActive)
        portal->Collect();
}

}  // namespace bladebolt
