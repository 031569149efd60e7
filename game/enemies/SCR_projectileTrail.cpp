#include "game/enemies/SCR_projectileTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

void SCR_projectileTrail::Init() {
    SetEnabled(true);  // back from resting (see Update)
    if (!trail) {
        trail = gameObject()->AddComponent<TrailRenderer>();
        trail->castShadows = false;
        trail->receiveShadows = false;
        trail->SetSharedMaterial(SCR_main::particleMat()[UseAdditiveMaterial ? 1 : 0]);
        if (trail->sharedMaterial()) {
            material = trail->material();
            material->mainTexture = trailTex;
        }
    }
    trail->startWidth = trailWidth;
    trail->endWidth = trailWidth;
    trail->minVertexDistance = 0.1f;
    trail->SetEnabled(true);
    // Kept empty for two frames, so a reused shot draws no streak from where it was parked. A
    // frame number rather than a routine: shots are fired all the time and must not allocate.
    trail->time = -1;
    trail->Clear();
    clearUntilFrame = Time::frameCount() + 2;
}

void SCR_projectileTrail::EndReset() {
    clearUntilFrame = -1;
    trail->time = trailTime;
    fading = false;
    fadeCounter = 1;
    DisplayColour();
}

void SCR_projectileTrail::DisplayColour() {
    if (material)
        material->SetColor("_TintColor", {trailColor.r, trailColor.g, trailColor.b,
                                          fadeCounter * trailAlpha * 0.5f});
}

void SCR_projectileTrail::Update() {
    if (clearUntilFrame >= 0 && Time::frameCount() >= clearUntilFrame && trail) EndReset();
    if (fading && fadeCounter != 0) {
        fadeCounter = Mathf::MoveTowards(fadeCounter, 0, Time::deltaTime() * 3);
        if (trail) trail->endWidth = trailWidth + (1 - fadeCounter) * trailWidth * 5;
        DisplayColour();
        if (fadeCounter == 0 && trail) trail->SetEnabled(false);
    }
    // Nothing left to do until the shot flies again: rest, so the thousands of shots idle in
    // the pool cost nothing per frame. Init, Kill and InstantKill wake it.
    if (clearUntilFrame < 0 && (!fading || fadeCounter == 0)) SetEnabled(false);
}

void SCR_projectileTrail::Kill() {
    SetEnabled(true);  // the fade runs in Update
    fading = true;
    fadeCounter = 1;
}

void SCR_projectileTrail::InstantKill() {
    SetEnabled(true);
    if (material) material->SetColor("_TintColor", {trailColor.r, trailColor.g, trailColor.b, 0});
    fading = true;
    fadeCounter = 1;
    if (trail) {
        trail->Clear();
        trail->SetEnabled(false);
    }
}

}  // namespace bladebolt
