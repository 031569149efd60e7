#pragma once
// One named state of an Animation: what content describes (AnimationStateDef) and how far it has
// played (AnimationState). The renderer reads the current mix as AnimationSample entries.
#include <string>

namespace engine {

enum class WrapMode { Once, Loop, ClampForever };

// Content description of a state; lengths are seconds of the state's own clock.
struct AnimationStateDef {
    std::string name;
    float length = 1;
    WrapMode wrap = WrapMode::Once;
    float speed = 1;
};

class AnimationState {
  public:
    float time = 0;        // seconds into the state (kept inside [0, length])
    float speed = 1;       // playback rate; negative plays backwards
    float weight = 0;      // share of the pose, 0..1
    bool enabled = false;  // playing

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrap() const { return wrap_; }
    // Loop: position in the current cycle; Once and ClampForever: progress clamped to 1.
    float normalizedTime() const;

  private:
    friend class Animation;

    void Reset(const AnimationStateDef& def);
    void Start();
    void Halt();
    void Hold(float w) {
        weight = w;
        fading_ = false;
    }
    // Moves the weight linearly to `target` over `seconds`; a state faded to 0 stops.
    void FadeTo(float target, float seconds);
    void Advance(float dt);
    void AdvanceFade(float dt);

    std::string name_;
    float length_ = 0;
    WrapMode wrap_ = WrapMode::Once;
    float fadeTarget_ = 0;
    float fadeRemaining_ = 0;  // seconds
    bool fading_ = false;
};

// One entry of the current mix; `name` points into the Animation and lives as long as it does.
struct AnimationSample {
    const std::string* name;
    float normalizedTime;
    float weight;
    int index;
};

}  // namespace engine
