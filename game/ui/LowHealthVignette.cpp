/*
 * Reads the hero's health each frame and turns it into the alpha of the glow image. The pulse
 * clock seconds_ runs only while health is low and returns to 0 otherwise, so each new spell
 * starts at the dim end of a pulse.
 */
#include "game/ui/LowHealthVignette.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

void LowHealthVignette::OnEnable() {
    seconds_ = 0;
    SetAlpha(0);
}

float LowHealthVignette::AlphaAt(float healthShare, float seconds) const {
    if (healthShare <= 0 || healthShare >= below) return 0;
    constexpr float kTwoPi = 6.2831853f;
    const float beat = 0.5f - 0.5f * std::cos(kTwoPi * seconds / std::max(period, 0.05f));
    // Never quite gone while low, and stronger the lower the health.
    const float depth = 1 - 0.5f * healthShare / below;
    // With the default settings, a health share of 0.125 gives depth 0.75, so alpha swings between
    // about 0.22 and 0.64.
    return strongest * depth * (0.35f + 0.65f * beat);
}

void LowHealthVignette::Update() {
    const SCR_character* hero = SCR_stage::GetPlayer();
    const SCR_characterHealth* health = hero ? hero->Health() : nullptr;
    // A missing hero counts as full health, and a maximum below 1 is raised to 1 to avoid dividing
    // by zero.
    const float share =
        health ? float(health->health) / float(std::max(health->healthMax, 1)) : 1.0f;
    if (share > 0 && share < below)
        seconds_ += Time::deltaTime();
    else
        seconds_ = 0;
    SetAlpha(AlphaAt(share, seconds_));
}

void LowHealthVignette::SetAlpha(float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace bladebolt
