/*
 * Switches elements on and off and holds back an element's first step, polling once a frame until
 * no related element lags behind its required progress.
 */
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
    co_await MustWaitOtherAnimatedControllers();
    // The delay starts counting only once the related elements are ready; zero or less adds no
    // wait.
    if (delay > 0) co_await engine::WaitForSeconds(delay);
}

}  // namespace bladebolt
