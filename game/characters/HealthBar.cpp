#include "game/characters/HealthBar.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bladebolt {

using namespace engine;

void HealthBar::Awake() {
    // Content cannot name an image's kind (its "type" key names the component), and the bar
    // only works as a filled image.
    if (healthBar) healthBar->type = ImageType::Filled;
    if (canvas) canvas->worldCamera = GameObject::FindWithTag("MainCamera");
}

void HealthBar::LateUpdate() {
    // Late, so the bar faces the camera the way the camera ends up this frame.
    if (!canvas || !canvas->worldCamera) return;
    Transform* t = transform();
    const Facing now{canvas->worldCamera->transform()->rotation(),
                     t->parent() ? t->parent()->rotation() : Quaternion::identity(),
                     t->localRotation()};
    // Most frames neither the camera nor the character turned; the turn would come out the same
    // (compared bit for bit, as the turn's arithmetic sees them).
    if (hasFaced_ && std::memcmp(&now, &faced_, sizeof now) == 0) return;
    // Flat to the view, as the interface is: the face toward the camera and upright on the
    // screen wherever the bar is in the picture, so bars at the edges are not skewed.
    t->SetRotation(Quaternion::LookRotation(now.view * Vector3::back(), now.view * Vector3::up()));
    faced_ = now;
    faced_.turned = t->localRotation();
    hasFaced_ = true;
}

void HealthBar::Initialize(bool isPlayer) {
    if (cGRoup) cGRoup->alpha = 1;
    // The hero's bar empties toward the other end from the enemies' bars.
    if (healthBar) healthBar->fillOrigin = isPlayer ? 1 : 0;
}

void HealthBar::UpdateHealthBar(float fillAmount) {
    if (healthBar) healthBar->fillAmount = fillAmount;
}

void HealthBar::Kill() {
    StartRoutine("Fade", Fade());
}

Routine HealthBar::Fade() {
    float fadeSpeed = 1 / fadeOutDuration;
    float fraction = 1;
    if (cGRoup) cGRoup->alpha = 1;
    while (fraction > 0) {
        if (cGRoup) cGRoup->alpha = fraction;
        co_await NextFrame{};
        fraction -= Time::deltaTime() * fadeSpeed;
    }
}

}  // namespace bladebolt
