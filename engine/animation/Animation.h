#pragma once
// Plays named states (idle, run, attack, ...) on an object and exposes their current mix for the
// renderer to pose figures. States advance in game time (frozen while the time scale is 0), once
// per frame after Update, so LateUpdate code already sees this frame's states.
//
// The run-time states are built from `states` on first use and rebuilt when the list changes
// size. Unknown state names log one warning per name and do nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

class Animation final : public Component {
    BB_COMPONENT(Animation)
  public:
    std::vector<AnimationStateDef> states;
    bool playAutomatically = true;
    std::string defaultState;  // empty: the first state

    Animation() = default;
    // Clones copy the content fields and start with fresh run-time states.
    Animation(const Animation& other);
    ~Animation() override;

    // Restarts the state unless it is already playing; stops all others; full weight.
    void Play(std::string_view name);
    // Plays the default state.
    void Play();
    // Fades `name` in to full weight over `seconds` while the others fade out and stop.
    void CrossFade(std::string_view name, float seconds);
    void Rewind(std::string_view name);
    void Rewind();
    void Stop(std::string_view name);
    void Stop();
    void SetSpeed(std::string_view name, float speed);

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    int GetStateCount() const;
    const std::string& GetStateName(int index) const;
    bool HasState(std::string_view name) const;
    float GetLength(std::string_view name) const;
    // The run-time state, or nullptr (with a warning) for an unknown name.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // The run-time state at `index` (state order), or nullptr.
    const AnimationState* stateAt(int index) const;

    // States with weight > 0, in state order.
    const std::vector<AnimationSample>& blend() const { return blend_; }

    // Called by AnimationSystem once per frame with the game-time step.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Sync() const;
    int Find(std::string_view name) const;
    int FindOrWarn(std::string_view name) const;
    void RebuildBlend();

    mutable std::vector<AnimationState> runtime_;
    mutable std::vector<std::string> warned_;
    mutable std::vector<AnimationSample> blend_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
