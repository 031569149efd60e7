// Blinks, silent flash timers and the power boost of a character.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/camera/SCR_particle.h"
#include "game/characters/SCR_character.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

// DisplayFlash and the hit flash touch only what is in this list, so renderers added later are
// left out until it is collected again.
void SCR_character::CollectRenderers() {
    std::vector<Renderer*> renderers;
    gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    mesh.assign(renderers.begin(), renderers.end());
}

void SCR_character::StartFlash(FlashType _flashType, int _flashTotal) {
    // Stopping the old flash while its type is still set brings hidden renderers back; after a
    // switch to a silent type DisplayFlash would skip them.
    if (flashTotal > 0) StopFlash();
    flashCounter = 0;
    flashTotal = _flashTotal;
    flashType = _flashType;
    flashOn = true;
    DisplayFlash();
}

// flashOn goes down before DisplayFlash so that a blink ends visible. Invulnerability ends with
// any flash stopped here.
void SCR_character::StopFlash() {
    flashOn = false;
    flashTotal = 0;
    DisplayFlash();
    invulnerable = false;
}

void SCR_character::UpdateFlash() {
    // Flashes count frames, so a paused game must not advance them.
    if (Time::timeScale() <= 0) return;
    flashCounter += SCR_main::counterMult;
    // A blink hides the body for 0.2 and shows it for 0.4, which is two frames and four at 0.1 a
    // frame. Silent flashes use 0.2 for both phases.
    float phase = (flashType == FlashType::Blink && !flashOn) ? 0.4f : 0.2f;
    // The counter adds 0.1 per frame; the slack keeps float sums from costing a frame.
    if (flashCounter + 1e-4f < phase) return;
    flashCounter = 0;
    flashOn = !flashOn;
    DisplayFlash();
    // One flash is counted when its on phase ends, so once per on and off pair.
    if (!flashOn) flashTotal -= 1;
}

void SCR_character::DisplayFlash() {
    if (flashType != FlashType::Blink) return;
    for (const Ref<Renderer>& r : mesh)
        if (r) r->SetEnabled(!flashOn);
}

// A new boost replaces the strength and time of the old one and does not add to them. Both are set
// before the effect is looked up, so the boost works without one.
void SCR_character::PowerBoostStart(int _powerBoost, float powerBoostDuration) {
    powerBoost = _powerBoost;
    powerBoostCounter = powerBoostDuration;
    SCR_main* main = SCR_main::Instance().get();
    if (!main || !main->powerBoostEffectObj) return;
    Transform* t = transform();
    GameObject* effect =
        runtime()->Instantiate(*main->powerBoostEffectObj, t->position(), t->rotation());
    effect->transform()->SetParent(t);
    powerBoostObj = effect->GetComponent<SCR_particle>();
}

void SCR_character::PowerBoostEnd() {
    powerBoost = 0;
    if (powerBoostObj) powerBoostObj->Kill();
}

}  // namespace bladebolt
