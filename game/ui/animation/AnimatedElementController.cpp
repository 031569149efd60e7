#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

bool RelatedAC::IsRelatedControllerReady() const {
    const AnimatedElementController* other = relatedController.get();
    // An unset reference counts as ready. With advanceNeeded 0.5, a progress of 0.4 still waits
    // and 0.5 passes.
    return !other || other->GetAnimationProgress() >= advanceNeeded;
}

void AnimatedElementController::SwitchAnimation(bool enable) {
    // Set here because CurveElementAC::Play does not set it.
    isAnimating = enable;
    if (enable) {
        Reset();
        Play();
    } else {
        Stop();
        Reset();
    }
}

bool AnimatedElementController::MustWaitOtherACs() const {
    bool mustWait = false;
    for (const RelatedAC& related : relatedAnimatedControllers)
        if (!related.IsRelatedControllerReady()) mustWait = true;
    return mustWait;
}

engine::Routine AnimatedElementController::MustWaitOtherAnimatedControllers() {
    while (MustWaitOtherACs()) co_await engine::NextFrame{};
}

engine::Routine AnimatedElementController::WaitBeforeFirstStep(float delay) {
    // The frame of Play belongs to whoever called it; the animation's first step is the next one.
    co_await engine::NextFrame{};
    // The wait runs as a routine of its own, under its name, so it can be asked about and stopped
    // by name. Routines resume in the order they started, this one before the wait: it goes on
    // as soon as nothing is left to wait for, in the frame the wait ends itself.
    StartRoutine(kWaitRoutineName, MustWaitOtherAnimatedControllers());
    if (IsRoutineRunning(kWaitRoutineName))
        co_await engine::WaitUntil(
            [this] { return !IsRoutineRunning(kWaitRoutineName) || !MustWaitOtherACs(); });
    if (delay > 0) co_await engine::WaitForSeconds(delay);
}

}  // namespace bladebolt
