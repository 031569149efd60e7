#include "game/ui/TimerWarning.h"

#include <cmath>

#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

void TimerWarning::OnEnable() {
    if (label && !haveNormal_) {
        normalColor_ = label->color;
        haveNormal_ = true;
    }
    lastWhole_ = -1;
    ticks_ = 0;
    Show(false);
}

void TimerWarning::OnDisable() {
    Show(false);
}

float TimerWarning::ScaleAt(float secondsLeft) const {
    if (secondsLeft <= 0) return 1;
    // The part of the current second still to run: near 1 right after a second went.
    const float fresh = secondsLeft - std::floor(secondsLeft);
    return 1 + pulse * fresh * fresh * fresh;
}

void TimerWarning::Update() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    // The clock counts once the stage has started; it stays crimson at 0 after time ran out.
    const bool counting = stage && (stage->startTimer || stage->dieByTimer);
    const bool warn = counting && stage->timer < belowSeconds;
    if (warn != warning_) Show(warn);
    if (!warn) {
        lastWhole_ = -1;
        return;
    }
    transform()->SetLocalScale({ScaleAt(stage->timer), ScaleAt(stage->timer), 1});
    const int whole = static_cast<int>(std::ceil(std::max(stage->timer, 0.0f)));
    // The first tick comes as the clock goes under the line.
    if (lastWhole_ < 0 || whole < lastWhole_) PlayTick();
    lastWhole_ = whole;
}

void TimerWarning::Show(bool warning) {
    warning_ = warning;
    if (label && haveNormal_) label->color = warning ? warningColor : normalColor_;
    if (!warning) transform()->SetLocalScale({1, 1, 1});
}

void TimerWarning::PlayTick() {
    if (SCR_main::fxOn() != 1 || !tick) return;
    if (contentVolume_ < 0) contentVolume_ = tick->volume;
    tick->volume = contentVolume_ * SCR_main::EffectsGain();
    tick->Play();
    ++ticks_;
}

}  // namespace bladebolt
