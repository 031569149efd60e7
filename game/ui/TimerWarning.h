#pragma once
// The last seconds of the stage clock: the time label turns crimson and its panel pulses once a
// second, with a tick each time a second goes. Before and after the stage's clock runs nothing
// changes.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class TimerWarning : public engine::Behaviour {
    BB_COMPONENT(TimerWarning)
  public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::AudioSource> tick;
    float belowSeconds = 10;
    engine::Color warningColor{0.878f, 0.255f, 0.227f, 1};  // crimson #E0413A
    float pulse = 0.18f;  // how much larger the panel is as a second goes

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The panel's scale with `secondsLeft` on the clock: largest just after a second went, back
    // to 1 before the next.
    float ScaleAt(float secondsLeft) const;
    bool warning() const { return warning_; }
    // Ticks played since the screen was shown.
    int ticks() const { return ticks_; }

  private:
    void Show(bool warning);
    void PlayTick();

    engine::Color normalColor_ = engine::Color::white();
    bool haveNormal_ = false;
    bool warning_ = false;
    int ticks_ = 0;
    int lastWhole_ = -1;        // the whole seconds last seen, to hear each one go
    float contentVolume_ = -1;  // the tick's own volume, read at the first play
};

}  // namespace bladebolt
