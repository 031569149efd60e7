#include "game/camera/SCR_particle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

namespace {
// The object goes this long after the last particle that could still be alive.
constexpr float kRemovalMargin = 0.2f;
}  // namespace

void SCR_particle::Awake() {
    auto* particles = GetComponent<ParticleSystem>();
    if (!particles || !particleTex) return;
    // An own copy, so the shared effect material keeps its texture for the other effects.
    particles->material = particles->material
                              ? std::make_shared<Material>(*particles->material)
                              : std::make_shared<Material>(ShaderKind::ParticleAlpha);
    particles->material->mainTexture = particleTex;
}

void SCR_particle::Update() {
    if (lifeCounter <= 0) return;
    lifeCounter = Mathf::MoveTowards(lifeCounter, 0, Time::deltaTime());
    if (lifeCounter == 0) SCR_main::DestroyObj(gameObject());
}

void SCR_particle::Kill() {
    if (lifeCounter != 0) return;
    auto* particles = GetComponent<ParticleSystem>();
    float longestLife = 0;
    if (particles) {
        particles->SetEmissionEnabled(false);
        longestLife = particles->main.startLifetimeMax;
    }
    lifeCounter = longestLife + kRemovalMargin;
}

}  // namespace bladebolt
