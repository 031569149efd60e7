#include "game/stage/HitStop.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace bladebolt {

using engine::Time;

void HitStop::Request(float seconds, bool paused) {
    if (paused || seconds <= 0) return;
    // Some other owner has stopped the time (a result screen, an ad): leave it theirs.
    if (!active() && Time::timeScale() == 0) return;
    remaining_ = std::max(remaining_, seconds);
    Time::SetTimeScale(0);
}

void HitStop::Tick(float unscaledDeltaTime, bool paused) {
    if (!active()) return;
    if (paused) {
        Cancel();
        return;
    }
    remaining_ -= unscaledDeltaTime;
    if (remaining_ > 0) return;
    remaining_ = 0;
    Time::SetTimeScale(1);
}

}  // namespace bladebolt
