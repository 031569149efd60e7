/*
 * One trail is taken through a whole life: Init, a short wait without a streak, full display, Kill
 * with its gradual fade, rest, reuse through a second Init, and InstantKill. The trail's settings
 * are filled in before Init, and its effects are read from the renderer and its material.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "game/enemies/SCR_projectileTrail.h"

using namespace engine;

namespace bladebolt {
namespace {

using TrailTest = testing::GameTest;

TEST_F(TrailTest, ClearsOnReuseFadesAndSpreadsWhenTheShotStops) {
    auto shared = std::make_shared<Material>(ShaderKind::ParticleAlpha);
    SCR_main::particleMat() = {shared, std::make_shared<Material>(ShaderKind::ParticleAdditive)};
    auto* trail = MakeLive<SCR_projectileTrail>("Shot");
    trail->trailWidth = 0.2f;
    trail->trailTime = 0.3f;
    trail->trailColor = {1, 0.5f, 0, 1};
    trail->trailTex = std::make_shared<Texture>();

    trail->Init();
    TrailRenderer* r = trail->trailRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->castShadows);
    EXPECT_EQ(r->sharedMaterial()->mainTexture, trail->trailTex);
    EXPECT_EQ(shared->mainTexture, nullptr);  // the shared look stays as it is
    EXPECT_FLOAT_EQ(r->time, -1);
    rt.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(r->time, -1);  // two frames without a streak
    rt.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(r->time, 0.3f);
    EXPECT_NEAR(r->sharedMaterial()->GetColor("_TintColor").a, 0.5f, 1e-5f);

    trail->Kill();
    // Ten frames are about 0.17 s of the 0.3 s trail time, so some opacity must remain; the next
    // twelve bring it to about 0.37 s, past the end.
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);
    EXPECT_GT(trail->opacity(), 0);
    for (int i = 0; i < 12; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(trail->opacity(), 0);
    EXPECT_NEAR(r->endWidth, 0.2f * 6, 1e-4f);
    EXPECT_FALSE(r->enabled());
    rt.Step(1 / 60.f);
    EXPECT_FALSE(trail->enabled()) << "a finished trail rests until its shot flies again";

    trail->Init();  // reused
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(r->enabled());
    EXPECT_FLOAT_EQ(r->endWidth, 0.2f);
    trail->InstantKill();
    EXPECT_FALSE(r->enabled());
    EXPECT_EQ(r->sharedMaterial()->GetColor("_TintColor").a, 0);
    // The material list is static, so it is emptied to keep this test's materials out of later
    // ones.
    SCR_main::particleMat() = {};
}

}  // namespace
}  // namespace bladebolt
