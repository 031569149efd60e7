/*
 * Eases the offer in: OnEnable restarts the clock, Update advances it, and Apply sets the shade
 * and the card from progress() alone.
 */
#include "game/ui/OfferEntrance.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace bladebolt {

using namespace engine;

void OfferEntrance::OnEnable() {
    elapsed_ = 0;
    Apply();
}

void OfferEntrance::Update() {
    if (progress() >= 1) return;
    elapsed_ += Time::unscaledDeltaTime();
    Apply();
}

float OfferEntrance::progress() const {
    return duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
}

float OfferEntrance::DropAt(float p) const {
    // Ease out with a little overshoot above its place before it settles.
    constexpr float kBack = 1.4f;
    // u runs from -1 to 0. With a rise of 180, p 0 gives 180 below, p 0.5 makes risen 1.05, so 9
    // above, and p 1 gives 0.
    const float u = p - 1;
    const float risen = 1 + (kBack + 1) * u * u * u + kBack * u * u;
    return rise * (1 - risen);
}

void OfferEntrance::Apply() {
    const float p = progress();
    if (shade) shade->alpha = 1 - (1 - p) * (1 - p);
    if (card) card->transform()->SetLocalPosition({0, -DropAt(p), 0});
}

}  // namespace bladebolt
