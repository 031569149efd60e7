#pragma once
// A value over time described by keys with tangents (slopes in value per second), evaluated as a
// cubic Hermite spline between neighbouring keys and held flat outside them.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Holds the first value before the first key and the last value after the last key; an empty
    // curve is 0. An infinite tangent on either side makes that segment a step.
    float Evaluate(float t) const;

    // Keeps the keys sorted by time. Returns the new key's index, or -1 when a key already sits
    // at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(int index);
    // Replaces all keys (sorted on the way in).
    void SetKeys(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    // Time span from the first key to the last (0 with fewer than two keys).
    float duration() const;

    // A straight line between two keys.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: eases out of v0 and into v1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
