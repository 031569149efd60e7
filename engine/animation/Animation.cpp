/*
 * Builds run-time states from the content list and keeps `blend_`, the list of states that
 * currently count in the pose. Lookups and whole-list operations go through Sync first, so the
 * states exist before they are touched. Play, CrossFade, Rewind, Stop and Advance change states
 * and then rebuild the mix. Enabling registers the component with the AnimationSystem, whose frame
 * step calls Advance.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// `system_` stays null and `runtime_` empty, so a copy registers in its own OnEnable and builds
// its states on first use.
Animation::Animation(const Animation& other)
    : Component(other),
      states(other.states),
      playAutomatically(other.playAutomatically),
      defaultState(other.defaultState) {}

// The system holds raw pointers, so a component destroyed while registered must take itself out.
Animation::~Animation() {
    if (system_) system_->Remove(this);
}

void Animation::OnEnable() {
    system_ = GetOrAddSystemOf<AnimationSystem>(*this);
    if (system_) system_->Add(this);
    // OnDisable does not halt states, so one that was still playing carries on here instead of
    // being restarted.
    if (playAutomatically && !states.empty() && !isPlaying()) Play();
}

void Animation::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// Only the count is compared: editing an entry of `states` in place does not reach a run-time
// state already built.
void Animation::Sync() const {
    if (runtime_.size() == states.size()) return;
    runtime_.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) runtime_[i].Reset(states[i]);
    // Samples point at names inside `runtime_`, which the resize may have moved. The reserve
    // leaves room for one sample per state.
    blend_.clear();
    blend_.reserve(states.size());
}

int Animation::Find(std::string_view name) const {
    Sync();
    for (size_t i = 0; i < runtime_.size(); ++i)
        if (std::string_view(runtime_[i].name()) == name) return static_cast<int>(i);
    return -1;
}

int Animation::FindOrWarn(std::string_view name) const {
    int i = Find(name);
    if (i >= 0) return i;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::Warning("Animation on '{}': no state named '{}'",
                     gameObject() ? gameObject()->name() : std::string(), name);
    }
    return -1;
}

void Animation::Play(std::string_view name) {
    int target = FindOrWarn(name);
    if (target < 0) return;
    for (int i = 0; i < static_cast<int>(runtime_.size()); ++i)
        if (i != target) runtime_[i].Halt();
    runtime_[target].Start();
    // Hold also cancels a running fade; otherwise a state that was fading out would go on to 0 and
    // stop.
    runtime_[target].Hold(1);
    RebuildBlend();
}

void Animation::Play() {
    // An unknown default name only warns; the first state is not tried instead.
    if (!defaultState.empty()) return Play(defaultState);
    if (!states.empty()) Play(states.front().name);
}

void Animation::CrossFade(std::string_view name, float seconds) {
    if (seconds <= 0) return Play(name);
    int target = FindOrWarn(name);
    if (target < 0) return;
    for (int i = 0; i < static_cast<int>(runtime_.size()); ++i) {
        AnimationState& s = runtime_[i];
        if (i == target) {
            s.Start();
            s.FadeTo(1, seconds);
        } else if (s.enabled) {
            s.FadeTo(0, seconds);
        }
    }
    RebuildBlend();
}

void Animation::Rewind(std::string_view name) {
    if (int i = FindOrWarn(name); i >= 0) runtime_[i].time = 0;
    RebuildBlend();
}

void Animation::Rewind() {
    Sync();
    for (AnimationState& s : runtime_) s.time = 0;
    RebuildBlend();
}

void Animation::Stop(std::string_view name) {
    if (int i = FindOrWarn(name); i >= 0) runtime_[i].Halt();
    RebuildBlend();
}

void Animation::Stop() {
    Sync();
    for (AnimationState& s : runtime_) s.Halt();
    RebuildBlend();
}

void Animation::SetSpeed(std::string_view name, float speed) {
    if (AnimationState* s = state(name)) s->speed = speed;
}

// A state that is fading out still counts as playing until its fade ends.
bool Animation::IsPlaying(std::string_view name) const {
    int i = FindOrWarn(name);
    return i >= 0 && runtime_[i].enabled;
}

bool Animation::isPlaying() const {
    Sync();
    return std::any_of(runtime_.begin(), runtime_.end(),
                       [](const AnimationState& s) { return s.enabled; });
}

int Animation::GetStateCount() const {
    Sync();
    return static_cast<int>(runtime_.size());
}

const std::string& Animation::GetStateName(int index) const {
    static const std::string kNone;
    Sync();
    if (index < 0 || index >= static_cast<int>(runtime_.size())) return kNone;
    return runtime_[index].name();
}

// Uses Find, so asking about a missing name logs nothing.
bool Animation::HasState(std::string_view name) const {
    return Find(name) >= 0;
}

float Animation::GetLength(std::string_view name) const {
    const AnimationState* s = state(name);
    return s ? s->length() : 0.0f;
}

// The pointer leads into `runtime_` and holds only until the states are rebuilt.
AnimationState* Animation::state(std::string_view name) {
    int i = FindOrWarn(name);
    return i >= 0 ? &runtime_[i] : nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    int i = FindOrWarn(name);
    return i >= 0 ? &runtime_[i] : nullptr;
}

const AnimationState* Animation::stateAt(int index) const {
    Sync();
    return index >= 0 && index < static_cast<int>(runtime_.size()) ? &runtime_[size_t(index)]
                                                                   : nullptr;
}

void Animation::Advance(float dt) {
    Sync();
    for (AnimationState& s : runtime_) s.Advance(dt);
    RebuildBlend();
}

void Animation::RebuildBlend() {
    blend_.clear();
    for (size_t i = 0; i < runtime_.size(); ++i) {
        const AnimationState& s = runtime_[i];
        if (s.enabled && s.weight > 0)
            blend_.push_back({&s.name(), s.normalizedTime(), s.weight, static_cast<int>(i)});
    }
}

}  // namespace engine
