// Particle simulation runs by game time without a renderer.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Fixed time step handed to the runtime, so results depend on how many steps run and not on real
// time.
constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
  protected:
    // Sets both lifetime limits to the same value, so the particles of one system live equally
    // long and the expected counts can be worked out by hand. Tests change further settings on the
    // returned system before the first step.
    ParticleSystem* Make(float rate, float lifetime) {
        GameObject* go = rt.CreateObject("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->main.startLifetimeMin = ps->main.startLifetimeMax = lifetime;
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame. Run(0.35f) gives 21.5, cut
        // to 21 steps; without it a quotient just under 21 would lose a frame.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) rt.Step(kFrame);
    }
    Runtime rt;
};

// At 30 per second, 0.25 s yields 7.5 particles, hence the tolerance of one. With a 0.5 s lifetime
// the count then levels off at 30 x 0.5 = 15.
TEST_F(Particles, RateEmitsEvenlyAndLifetimeBoundsTheCount) {
    ParticleSystem* ps = Make(30, 0.5f);
    Run(0.25f);
    EXPECT_NEAR(ps->particleCount(), 7, 1);
    Run(2.0f);  // steady state: rate x lifetime
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
}

// With a rate of 0 only the bursts emit, and the 10 s lifetime outlasts the test, so counts just
// add up: 5 by 0.1 s, 5 + 3 by 0.6 s, and 5 more by 1.1 s, after the 1 s cycle has wrapped.
TEST_F(Particles, BurstsFireOncePerCycle) {
    ParticleSystem* ps = Make(0, 10);
    ps->main.duration = 1.0f;
    ps->emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 8);
    Run(0.5f);  // the next cycle begins
    EXPECT_EQ(ps->particleCount(), 13);
}

// The 0.3 s duration is shorter than the 0.4 s lifetime. At 0.35 s emission is over but the four
// particles still live, so the system counts as playing; by 0.55 s they are gone and it has
// stopped by itself.
TEST_F(Particles, OneShotStopsEmittingThenEndsWhenTheLastParticleDies) {
    ParticleSystem* ps = Make(0, 0.4f);
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    ps->emission.bursts = {{0.0f, 4}};
    Run(0.35f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4);
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->Play();  // and can be played again
    Run(kFrame);
    EXPECT_EQ(ps->particleCount(), 4);
}

// Burst times count from the end of the delay: the burst at 0 is absent at 0.4 s and present at
// 0.6 s.
TEST_F(Particles, StartDelayHoldsEmission) {
    ParticleSystem* ps = Make(0, 5);
    ps->main.startDelay = 0.5f;
    ps->emission.bursts = {{0.0f, 2}};
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(Particles, CapacityStopAndClear) {
    // Half a second at this rate would make about 500 particles, so the cap of 20 decides the
    // count. The 5 s lifetime keeps them from expiring during the test.
    ParticleSystem* ps = Make(1000, 5);
    ps->main.maxParticles = 20;
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 20);
    // An explicit Stop ends isPlaying at once, even with live particles, unlike a one-shot system
    // that runs out.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);  // live particles finish their lives
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->SetEmissionEnabled(false);
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Emit adds particles directly, without a step and even while emission is switched off.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(Particles, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* ps = Make(0, 10);
        ps->main.simulationSpace = space;
        // Zero speed and zero radius keep the single particle exactly at its birth point, so the
        // centre of the bounds gives its position.
        ps->main.startSpeedMin = ps->main.startSpeedMax = 0;
        ps->shape.radius = 0;
        ps->emission.bursts = {{0.0f, 1}};
        // This step must come before the move, so that the particle is born at x = 0 and only the
        // simulation space decides whether it ends at 0 or 5.
        Run(kFrame);
        ps->transform()->SetPosition({5, 0, 0});
        Run(kFrame);
        ASSERT_EQ(ps->particleCount(), 1);
        const float x = ps->bounds().center.x;
        EXPECT_NEAR(x, space == ParticleSimulationSpace::World ? 0.0f : 5.0f, 1e-3f);
    }
}

TEST_F(Particles, GravityPullsDownAndConeEmitsForward) {
    ParticleSystem* ps = Make(0, 10);
    ps->main.gravityModifier = 1;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.startSpeedMin = ps->main.startSpeedMax = 4;
    // With no angle and no radius the particle leaves straight along z, so its start speed of 4
    // shows up in velocity.z alone.
    ps->shape.angle = 0;
    ps->shape.radius = 0;
    ps->emission.bursts = {{0.0f, 1}};
    Run(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.z, 4.0f, 1e-3f);
    // One frame of gravity changes the speed by about 9.81 / 60 = 0.16, more than the tolerance,
    // so velocity and age must have advanced by the same number of steps.
    EXPECT_NEAR(p.velocity.y, -9.81f * p.age, 0.05f);
    EXPECT_LT(p.position.y, 0.0f);
}

TEST_F(Particles, ColourAndSizeOverLifetime) {
    ParticleSystem* ps = Make(0, 1);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.keys = {{0.0f, Color::white()}, {1.0f, Color{1, 0, 0, 0}}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 3);
    // The particle is built by hand at half its life, so no step is needed. Green and alpha fall
    // from 1 to 0 and read 0.5; the size curve from 1 to 3 gives 2, times the start size 2 makes
    // 4.
    Particle p;
    p.lifetime = 1;
    p.age = 0.5f;
    p.startSize = 2;
    p.startColor = Color::white();
    const Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentSize(p), 4.0f, 1e-4f);
    // A gradient without keys yields white, whatever the time.
    EXPECT_EQ(EvaluateGradient({}, 0.3f), Color::white());
}

TEST_F(Particles, DisablingClearsAndReenablingPlaysAgain) {
    ParticleSystem* ps = Make(60, 5);
    Run(0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    // Deactivating empties the system at once, with no step in between. The 5 s lifetime rules out
    // expiry as the cause.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    Run(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
}

}  // namespace
}  // namespace engine
