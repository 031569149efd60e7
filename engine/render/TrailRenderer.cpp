#include "engine/render/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Trails cast no shadow by default: a ribbon's disc on the ground would look wrong.
TrailRenderer::TrailRenderer() {
    castShadows = false;
}

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o),
      time(o.time),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      startColor(o.startColor),
      endColor(o.endColor),
      minVertexDistance(o.minVertexDistance),
      emitting(o.emitting) {}

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
    hasPrevious_ = false;  // after a teleport the ribbon starts afresh
}

void TrailRenderer::Push(const Vector3& p, float t) {
    if (count_ == kCapacity) {  // full: the oldest point makes room
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    ring_[size_t((first_ + count_) % kCapacity)] = {p, t};
    ++count_;
}

void TrailRenderer::Record(float now) {
    while (count_ > 0 && now - point(0).time > time) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    const Vector3 p = transform()->position();
    if (emitting) {
        // A ribbon starts where the object was when it began to move, so standing still does
        // not keep a lone point alive.
        if (count_ == 0 && hasPrevious_ && previousEmitting_ &&
            (p - previous_).sqrMagnitude() > 1e-12f)
            Push(previous_, previousTime_);
        if (count_ > 0 && (p - point(count_ - 1).position).sqrMagnitude() >=
                              minVertexDistance * minVertexDistance)
            Push(p, now);
    }
    previous_ = p;
    previousTime_ = now;
    previousEmitting_ = emitting;
    hasPrevious_ = true;
}

Bounds TrailRenderer::bounds() const {
    Bounds b{transform()->position(), Vector3::zero()};
    for (int i = 0; i < count_; ++i) b.Encapsulate(point(i).position);
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3::one() * w;
    return b;
}

void TrailRenderer::OnEnable() {
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
}

void TrailRenderer::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    Clear();
}

}  // namespace engine
