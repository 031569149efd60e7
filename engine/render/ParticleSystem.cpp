/*
 * Spawns, moves and retires particles in one buffer whose first count_ entries are alive. Play
 * rewinds the clock; from then on Simulate ages the live particles, turns the stretch of time just
 * passed into a number of births from the rate and the bursts, and has EmitOne fill a slot for
 * each. Emit makes births directly, without the clock. The box is refitted after each of these,
 * since readers get the stored one. OnEnable joins the render system's list, and OnDisable leaves
 * it and drops whatever is alive.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxCyclesPerStep = 4;  // a long stall does not replay dozens of bursts
}  // namespace

// Times outside the keys hold the end colours. With keys at 0.2 and 0.6, t = 0.3 blends a quarter
// of the way. Two keys at the same time make a hard step: t up to it stops at the first, later t
// starts from the second.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            const GradientKey& a = keys[i - 1];
            const float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

// Settings only: the clone begins with no particles, not playing and outside the render system's
// list, whatever the source is doing.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      main(o.main),
      emission(o.emission),
      shape(o.shape),
      colorOverLifetime(o.colorOverLifetime),
      sizeOverLifetime(o.sizeOverLifetime),
      material(o.material) {}

void ParticleSystem::Awake() {
    awoken_ = true;
    // The seed is read here and nowhere else, so changing randomSeed after Awake does not alter
    // the sequence.
    random_.Seed(main.randomSeed != 0 ? main.randomSeed : Random::Generator().NextUInt());
}

void ParticleSystem::OnEnable() {
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
    if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    // Since particles and playing state both go, enabling again with playOnAwake starts a new run
    // from time zero.
    Clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::EnsureCapacity() {
    const size_t want = static_cast<size_t>(main.maxParticles < 0 ? 0 : main.maxParticles);
    if (buffer_.size() != want) {
        buffer_.resize(want);
        // Shrinking drops the particles at the end. The resize can also move the storage, so a
        // pointer from particles() must not be kept across it.
        if (count_ > int(want)) count_ = int(want);
    }
}

void ParticleSystem::Play() {
    EnsureCapacity();
    // A running emitter is left alone. After Stop, or once a non-looping run has finished
    // emitting, the clock and start delay begin again while older particles live on.
    if (playing_ && emitting_) return;
    elapsed_ = 0.0;
    rateAccumulator_ = 0.0f;
    // Simulate returns early while idle, so the stored position may be old; births would otherwise
    // be strewn along the way from there.
    hasLastPosition_ = false;
    playing_ = emitting_ = true;
}

void ParticleSystem::Stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
    count_ = 0;
    bounds_ = {transform() ? transform()->position() : Vector3::zero(), Vector3::zero()};
}

void ParticleSystem::Emit(int count) {
    // Emit may come before any Play, when the buffer is still empty. Births beyond its size are
    // dropped.
    EnsureCapacity();
    for (int i = 0; i < count; ++i) EmitOne(Vector3::zero(), 0.0f);
    UpdateBounds();
}

float ParticleSystem::time() const {
    const double t = std::max(0.0, elapsed_ - double(main.startDelay));
    if (!main.loop) return float(std::min(t, double(main.duration)));
    // With duration 5, delay 1 and elapsed 13.5 this gives 12.5 mod 5 = 2.5.
    return main.duration > 0 ? float(std::fmod(t, double(main.duration))) : 0.0f;
}

// Counts burst particles in from <= t < to. The half-open range makes a burst on the border of two
// steps fire once, and leaves out one timed exactly at the duration.
int ParticleSystem::BurstsBetween(float from, float to) const {
    int n = 0;
    if (!main.loop) {
        for (const ParticleBurst& b : emission.bursts)
            if (b.time >= from && b.time < to) n += b.count;
        return n;
    }
    const double d = std::max(double(main.duration), 1e-3);
    const double c0 = std::floor(from / d);
    // Both ends are included, so a step covers at most five cycles. With duration 2 and a burst at
    // 0.5, the step 1.9 to 2.6 visits cycles 0 and 1 and finds the burst at 2.5.
    const double c1 = std::min(std::floor(to / d), c0 + kMaxCyclesPerStep);
    for (double c = c0; c <= c1; c += 1.0) {
        const double lo = std::max(double(from), c * d), hi = std::min(double(to), (c + 1) * d);
        for (const ParticleBurst& b : emission.bursts) {
            const double t = c * d + b.time;
            if (b.time < d && t >= lo && t < hi) n += b.count;
        }
    }
    return n;
}

void ParticleSystem::EmitOne(const Vector3& emitterOffset, float preAge) {
    if (count_ >= int(buffer_.size())) return;
    // Slots are reused without being reset, so every field of Particle has to be written below.
    Particle& p = buffer_[size_t(count_++)];
    // The floor keeps age / lifetime finite for the colour and size curves.
    p.lifetime = std::max(1e-3f, random_.Range(main.startLifetimeMin, main.startLifetimeMax));
    p.startSize = random_.Range(main.startSizeMin, main.startSizeMax);
    p.startColor = Color::Lerp(main.startColorMin, main.startColorMax, random_.Value());
    const float speed = random_.Range(main.startSpeedMin, main.startSpeedMax);

    Vector3 pos, dir;
    if (shape.shapeType == ParticleShapeType::Sphere) {
        dir = random_.OnUnitSphere();
        pos = dir * (shape.radius * random_.Value());
    } else {
        const Vector2 d = random_.InsideUnitCircle();
        // Directions lean more towards the rim: at 45 degrees the tangent is 1, so a rim particle
        // leaves along (1, 0, 1) and a central one straight ahead. The clamp stays clear of 90,
        // where the tangent blows up.
        const float spread = Mathf::Tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        pos = Vector3{d.x, d.y, 0.0f} * shape.radius;
        dir = Vector3{d.x * spread, d.y * spread, 1.0f}.normalized();
    }
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->localToWorldMatrix().MultiplyPoint3x4(pos) + emitterOffset;
        // Only the rotation applies here, so the emitter's scale moves the birth place but not the
        // speed.
        p.velocity = t->rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.age = preAge;
    // Catches up on the part of the step since birth, in a straight line without gravity.
    p.position += p.velocity * preAge;
}

// Live particles move before new ones are born; a newborn gets its share of the step through
// preAge and must not be moved by dt as well.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || (!playing_ && count_ == 0)) return;
    EnsureCapacity();  // maxParticles may have changed since Play
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    if (main.simulationSpace == ParticleSimulationSpace::Local)
        gravity = Quaternion::Inverse(transform()->rotation()) * gravity;
    for (int i = 0; i < count_;) {
        Particle& p = buffer_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the hole and i stays put, so that one still gets its
            // step. Buffer order is therefore not birth order.
            p = buffer_[size_t(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    const Vector3 emitter = transform()->position();
    if (emitting_) {
        // Time inside the start delay is cut off: with delay 1, elapsed 0.9 and dt 0.2, emission
        // covers 0 to 0.1.
        const float from = std::max(0.0f, float(elapsed_) - main.startDelay);
        elapsed_ += dt;
        float to = float(elapsed_) - main.startDelay;
        if (to > 0.0f) {
            if (!main.loop) to = std::min(to, main.duration);
            int n = 0;
            if (emission.enabled && to > from) {
                // The fraction is carried over: at rate 10, steps of 0.016 s add 0.16 each, so the
                // seventh reaches 1.12, gives one particle and leaves 0.12. While emission is off
                // the clock runs on, so bursts passed then are skipped, not saved up.
                rateAccumulator_ += emission.rateOverTime * (to - from);
                const int fromRate = int(rateAccumulator_);
                rateAccumulator_ -= float(fromRate);
                n = fromRate + BurstsBetween(from, to);
            }
            // Spread this frame's particles along the emitter's path so moving world-space
            // emitters leave an even stream instead of clumps.
            const bool spread =
                main.simulationSpace == ParticleSimulationSpace::World && hasLastPosition_;
            for (int k = 0; k < n; ++k) {
                // For n = 4 the first is a quarter along the path and three quarters of the step
                // old; the last is at the emitter with age zero.
                const float frac = float(k + 1) / float(n);
                const Vector3 offset =
                    spread ? Vector3::Lerp(lastEmitterPosition_, emitter, frac) - emitter
                           : Vector3::zero();
                EmitOne(offset, (1.0f - frac) * (to - from));
            }
            if (!main.loop && to >= main.duration) emitting_ = false;
        }
    }
    lastEmitterPosition_ = emitter;
    hasLastPosition_ = true;
    if (!emitting_ && count_ == 0) playing_ = false;
    UpdateBounds();
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return p.startColor * EvaluateGradient(colorOverLifetime.keys, p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled || sizeOverLifetime.size.length() == 0) return p.startSize;
    return p.startSize * sizeOverLifetime.size.Evaluate(p.age / p.lifetime);
}

void ParticleSystem::UpdateBounds() {
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    if (count_ == 0) {
        // Leaving here keeps the infinite start values below out of the box.
        bounds_ = {transform()->position(), Vector3::zero()};
        return;
    }
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    float size = 0.0f;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = buffer_[size_t(i)];
        const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        size = std::max(size, CurrentSize(p));
    }
    // Half the largest current size on each side: centres from -1 to 3 with size 0.5 give -1.25 to
    // 3.25.
    const Vector3 pad = Vector3::one() * (size * 0.5f);
    bounds_ = Bounds::FromMinMax(lo - pad, hi + pad);
}

}  // namespace engine
