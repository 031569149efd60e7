#include "game/characters/SCR_reticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

void SCR_reticle::Awake() {
    transform()->SetLocalScale({reticleScale, 1, reticleScale});
    if (auto* r = gameObject()->GetComponentInChildren<Renderer>()) {
        r->SetSharedMaterial(SCR_main::particleMat()[UseAdditiveMaterial ? 1 : 0]);
        // The marker's own copy gets the picture; the shared particle material stays as it is.
        if (r->sharedMaterial()) {
            material = r->material();
            material->mainTexture = reticleTexture;
        }
    }
    SetPos({0, 0});
    DisplayAlpha();
}

void SCR_reticle::SetPos(const Vector2& newPos) {
    // Just above the ground, so the marker never sinks into it.
    transform()->SetPosition({newPos.x, 0.025f, newPos.y});
}

void SCR_reticle::DisplayAlpha() {
    if (material)
        material->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, alpha[0] * reticleAlpha * 0.5f});
}

void SCR_reticle::Update() {
    if (alpha[0] != alpha[1]) {
        alpha[0] = Mathf::MoveTowards(alpha[0], alpha[1], Time::deltaTime() * alpha[2]);
        DisplayAlpha();
    }
    if (alpha[0] > 0 && rotationSpeed != 0)
        transform()->Rotate(Vector3::up(), rotationSpeed * Time::deltaTime(), Space::Self);
}

}  // namespace bladebolt
