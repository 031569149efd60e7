/*
 * Runs a pick-up from its appearance to its removal. StartUp gathers the renderers and lights and
 * starts the blink; Update then advances blink, spin and removal timer each frame. isActive turns
 * true when the blink ends and false again in Collect, which frees the marker in the spawner's
 * shared state and leaves the hidden object alive for a short delay.
 */
#include "game/enemies/SCR_collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/SCR_collectableSpawner.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kRemovalDelay = 1.5f;
}  // namespace

void SCR_collectable::StartUp(int _spawnSlot) {
    spawnSlot = _spawnSlot;
    transform()->SetPosition(transform()->position() + Vector3{0, yOffset, 0});
    std::vector<Renderer*> renderers;
    gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    mesh.assign(renderers.begin(), renderers.end());
    std::vector<Light*> found;
    gameObject()->GetComponentsInChildren<Light>(found, true);
    lights.assign(found.begin(), found.end());
    if (collectSound) SND_collect = SCR_main::CreateSound(transform(), collectSound, false, true);
    // Must come after mesh and lights are filled, since DisplayFlash walks them to hide the object
    // at once.
    StartFlash();
}

void SCR_collectable::StartFlash() {
    flashCounter = 0;
    flashTotal = 4;
    flashOn = true;
    DisplayFlash();
}

void SCR_collectable::Update() {
    if (flashTotal > 0) UpdateFlash();
    if (spinSpeed != 0)
        transform()->Rotate(Vector3::up(), spinSpeed * Time::deltaTime(), Space::Self);
    if (fadeCounter > 0) {
        // MoveTowards stops exactly on 0, so the equality test below is reliable and the object is
        // destroyed once.
        fadeCounter = Mathf::MoveTowards(fadeCounter, 0, Time::deltaTime());
        if (fadeCounter == 0) SCR_main::DestroyObj(gameObject());
    }
}

void SCR_collectable::UpdateFlash() {
    // Counted in frames, and unlike a character's blink it goes on while the game is paused.
    flashCounter += SCR_main::counterMult;
    float phase = flashOn ? 0.2f : 0.4f;
    // The small tolerance keeps rounding in the summed counter from stretching a phase by a frame.
    if (flashCounter + 1e-4f < phase) return;
    flashCounter = 0;
    flashOn = !flashOn;
    DisplayFlash();
    // Only a change to visible counts down, so four hidden phases of 0.2 and three visible ones of
    // 0.4 pass, 2.0 in all, and the pick-up ends visible.
    if (!flashOn && --flashTotal == 0) isActive = true;
}

void SCR_collectable::DisplayFlash() {
    for (const Ref<Renderer>& r : mesh)
        if (r) r->SetEnabled(!flashOn);
    for (const Ref<Light>& l : lights)
        if (l) l->SetEnabled(!flashOn);
}

void SCR_collectable::Collect() {
    SCR_collectableSpawner::collectableTotal() -= 1;
    auto& occupied = SCR_collectableSpawner::spawnPointOccupied();
    if (spawnSlot >= 0 && spawnSlot < static_cast<int>(occupied.size()))
        occupied[static_cast<size_t>(spawnSlot)] = 0;
    isActive = false;
    fadeCounter = kRemovalDelay;
    if (collectEffectObj)
        runtime()->Instantiate(*collectEffectObj, transform()->position(), Quaternion::identity());
    // Points come with the collect sound; a silent pick-up gives none.
    if (SND_collect) {
        SND_collect->PlaySound();
        if (collectPoints) SCR_main::score() += points;
    }
    // flashTotal is 0 once the blink has ended, so UpdateFlash no longer runs and the object stays
    // hidden.
    flashOn = true;
    DisplayFlash();
}

}  // namespace bladebolt
