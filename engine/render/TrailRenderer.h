#pragma once
// A ribbon left behind a moving object. Points are recorded after LateUpdate from the object's
// world position into a fixed ring buffer (with or without a renderer); each lives `time` seconds
// of game time. Drawn as a strip facing the camera, `startWidth`/`startColor` at the head (the
// object) fading to `endWidth`/`endColor` at the tail.
#include <array>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class RenderSystem;

class TrailRenderer final : public Renderer {
    BB_COMPONENT(TrailRenderer)
  public:
    static constexpr int kCapacity = 256;

    TrailRenderer();
    TrailRenderer(const TrailRenderer& o);

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear();
    int positionCount() const { return count_; }
    // 0 is the oldest point.
    Vector3 GetPosition(int index) const { return point(index).position; }
    // Seconds since point `index` was recorded.
    float GetAge(int index, float now) const { return now - point(index).time; }

    // Drops expired points and records the current position; the render system calls it.
    void Record(float now);
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Point {
        Vector3 position;
        float time;
    };
    const Point& point(int index) const { return ring_[size_t((first_ + index) % kCapacity)]; }
    void Push(const Vector3& p, float t);

    std::array<Point, kCapacity> ring_;
    int first_ = 0;
    int count_ = 0;
    Vector3 previous_;
    float previousTime_ = 0.0f;
    bool previousEmitting_ = false;
    bool hasPrevious_ = false;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
