/*
 * Keeps the clock and blend weight of one animation state. Advance moves the time, wraps or ends
 * it by wrap mode, then lets AdvanceFade carry the weight towards the target set by FadeTo. Halt
 * clears playback but keeps the name, length and speed.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Fades end on frame boundaries; summed float frame times miss the exact length by a hair.
constexpr float kFadeSlack = 1e-4f;
}  // namespace

float AnimationState::normalizedTime() const {
    if (length_ <= 0) return wrap_ == WrapMode::Loop ? 0.0f : 1.0f;
    float n = time / length_;
    if (wrap_ == WrapMode::Loop) return n - std::floor(n);
    return std::clamp(n, 0.0f, 1.0f);
}

void AnimationState::Reset(const AnimationStateDef& def) {
    *this = AnimationState();
    name_ = def.name;
    length_ = std::max(def.length, 0.0f);
    wrap_ = def.wrap;
    speed = def.speed;
}

void AnimationState::Start() {
    // A state that is already playing keeps its time; a backwards one starts from its end.
    if (!enabled) time = speed < 0 ? length_ : 0;
    enabled = true;
}

void AnimationState::Halt() {
    enabled = false;
    weight = 0;
    time = 0;
    fading_ = false;
}

void AnimationState::FadeTo(float target, float seconds) {
    fadeTarget_ = target;
    fadeRemaining_ = seconds;
    fading_ = true;
    if (seconds <= 0) AdvanceFade(0);
}

void AnimationState::Advance(float dt) {
    if (!enabled) return;
    time += dt * speed;
    switch (wrap_) {
        case WrapMode::Loop:
            // Rounding down also covers backwards play: with length 2, a time of 2.5 becomes 0.5
            // and -0.5 becomes 1.5.
            time = length_ > 0 ? time - std::floor(time / length_) * length_ : 0;
            break;
        case WrapMode::ClampForever:
            time = std::clamp(time, 0.0f, length_);
            break;
        case WrapMode::Once:
            if ((speed >= 0 && time >= length_) || (speed < 0 && time <= 0)) {
                // The end pose stays readable; only the playing flag and the weight drop.
                time = std::clamp(time, 0.0f, length_);
                enabled = false;
                weight = 0;
                fading_ = false;
                return;
            }
            break;
    }
    AdvanceFade(dt);
}

void AnimationState::AdvanceFade(float dt) {
    if (!fading_) return;
    if (dt >= fadeRemaining_ - kFadeSlack) {
        weight = fadeTarget_;
        fading_ = false;
        if (weight <= 0) Halt();
        return;
    }
    // Dividing by the time still left keeps the steps equal: from 0 to 1 over 0.3 s, steps of 0.1
    // s give 1/3, 2/3, 1.
    weight += (fadeTarget_ - weight) * (dt / fadeRemaining_);
    fadeRemaining_ -= dt;
}

}  // namespace engine
