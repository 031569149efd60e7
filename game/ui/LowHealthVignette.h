#pragma once
// A red glow at the screen's edges that pulses while the hero is low on health, so a player
// deep in a fight feels it without looking at the bar.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace bladebolt {

class LowHealthVignette : public engine::Behaviour {
    BB_COMPONENT(LowHealthVignette)
  public:
    engine::Ref<engine::Image> image;  // full-screen, its alpha is set here
    float below = 0.25f;               // share of the hero's health under which it shows
    float strongest = 0.85f;           // alpha at the top of a pulse
    float period = 0.9f;               // seconds of game time per pulse

    void OnEnable() override;
    void Update() override;

    // The glow's alpha for a hero at `healthShare` of full health, `seconds` into the pulse.
    float AlphaAt(float healthShare, float seconds) const;

  private:
    void SetAlpha(float alpha);

    float seconds_ = 0;
};

}  // namespace bladebolt
