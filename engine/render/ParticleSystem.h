#pragma once
// CPU-simulated billboard particles in a fixed-capacity buffer. Simulated by game time after
// LateUpdate, with or without a renderer, so particle counts behave the same headless.
//
// Emission shapes open along the object's forward (+z): a cone of `angle` degrees from a disc of
// `radius`, or a sphere of `radius` emitting outwards.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RegisteredList.h"

namespace engine {

class RenderSystem;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Sphere };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct GradientKey {
    float time = 0.0f;  // 0..1 of the particle's life
    Color color = Color::white();
};

// Linear blend through the keys (sorted by time); white without keys.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);

struct ParticleMainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetimeMin = 5.0f;
    float startLifetimeMax = 5.0f;  // the longest a particle lives
    float startSpeedMin = 5.0f;
    float startSpeedMax = 5.0f;
    float startSizeMin = 1.0f;
    float startSizeMax = 1.0f;
    Color startColorMin = Color::white();  // each particle picks a colour between the two
    Color startColorMax = Color::white();
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    // 0: the system's seed is drawn from the game's random sequence. Any other number is its
    // own seed, so that an effect added for looks leaves the game's sequence, and so the fight,
    // as it was.
    uint32_t randomSeed = 0;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    std::vector<GradientKey> keys;
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    AnimationCurve size;  // multiplier over 0..1 of the life
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor;
};

class ParticleSystem final : public Component {
    BB_COMPONENT(ParticleSystem)
  public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    std::shared_ptr<Material> material;  // a particle material; its texture and tint

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    void Emit(int count);
    void SetEmissionEnabled(bool on) { emission.enabled = on; }

    // Playing until stopped, or until a non-looping run has ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return buffer_.data(); }
    // Seconds into the current cycle.
    float time() const;

    // Advances the simulation; the render system calls this once per frame.
    void Simulate(float dt);
    // Colour and size of a live particle now.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    // World-space box around the live particles (as of the last Simulate).
    const Bounds& bounds() const { return bounds_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EnsureCapacity();
    void EmitOne(const Vector3& emitterOffset, float preAge);
    int BurstsBetween(float from, float to) const;
    void UpdateBounds();

    std::vector<Particle> buffer_;  // sized to maxParticles; the first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool awoken_ = false;
    double elapsed_ = 0.0;  // since Play, including the start delay
    float rateAccumulator_ = 0.0f;
    Vector3 lastEmitterPosition_;
    bool hasLastPosition_ = false;
    Bounds bounds_;
    RandomGenerator random_;
    RenderSystem* system_ = nullptr;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
