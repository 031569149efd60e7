// Effect objects that end by themselves: a particle effect told to stop, and a death effect.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/SCR_deathFX.h"
#include "game/camera/SCR_particle.h"

using namespace engine;

namespace bladebolt {
namespace {

// Steps single effect objects by hand and checks when they disappear. MakeParticle fills in the
// texture, material and lifetimes before it makes the aura live, so the script finds them set when
// it starts; it also leaves the particle system in a field for the checks.
struct EffectTest : testing::GameTest {
    ParticleSystem* particles = nullptr;

    SCR_particle* MakeParticle(std::shared_ptr<Texture> tex, std::shared_ptr<Material> shared) {
        GameObject* go = rt.CreateStagedObject("Aura");
        particles = go->AddComponent<ParticleSystem>();
        particles->main.startLifetimeMin = 0.3f;
        particles->main.startLifetimeMax = 0.6f;
        particles->material = std::move(shared);
        auto* fx = go->AddComponent<SCR_particle>();
        fx->particleTex = std::move(tex);
        rt.MakeLive({go});
        return fx;
    }
};

TEST_F(EffectTest, ParticleTextureGoesOnAnOwnCopyOfTheMaterial) {
    auto shared = std::make_shared<Material>(ShaderKind::ParticleAdditive);
    auto tex = std::make_shared<Texture>("spark", 2, 2);
    MakeParticle(tex, shared);
    ASSERT_NE(particles->material, shared);
    EXPECT_EQ(particles->material->mainTexture, tex);
    EXPECT_EQ(particles->material->shader, ShaderKind::ParticleAdditive);
    EXPECT_EQ(shared->mainTexture, nullptr);
}

TEST_F(EffectTest, KilledParticleStopsEmittingAndGoesAfterItsLongestLifePlusAMargin) {
    SCR_particle* fx = MakeParticle(nullptr, nullptr);
    Ref<GameObject> obj = fx->gameObject();
    rt.Step(0.1f);
    fx->Kill();
    EXPECT_FALSE(particles->emission.enabled);
    // The longest lifetime of 0.6 s plus a margin of 0.2 s.
    EXPECT_FLOAT_EQ(fx->timeLeft(), 0.8f);
    for (int i = 0; i < 5; ++i) rt.Step(0.1f);
    fx->Kill();  // already ending: the countdown goes on untouched
    // Five steps of 0.1 s take 0.8 down to 0.3; a countdown started afresh by the second Kill
    // would be back at 0.8.
    EXPECT_NEAR(fx->timeLeft(), 0.3f, 1e-5f);
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_TRUE(obj);
    // About 0.1 s is left here, so a step of 0.15 ends it clear of rounding error.
    rt.Step(0.15f);
    EXPECT_FALSE(obj);
}

TEST_F(EffectTest, DeathEffectGoesOneSecondAfterItsFirstFrame) {
    GameObject* go = rt.CreateStagedObject("Burst");
    go->AddComponent<SCR_deathFX>();
    rt.MakeLive({go});
    Ref<GameObject> obj = go;
    // Its first frame is the first step; the removal is due a second later.
    for (int i = 0; i < 10; ++i) rt.Step(0.1f);
    EXPECT_TRUE(obj);
    // Ten steps put it only 0.9 s past its first frame. The next one lands on the one-second mark,
    // where rounding could go either way, so another follows before the check.
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace bladebolt
