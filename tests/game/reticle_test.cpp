/*
 * Takes one reticle from going live through placement to a finished fade, stepping time by hand.
 * Its material comes from the static list on SCR_main, so the list is filled before the reticle
 * goes live and emptied at the end to keep it from reaching later tests.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/SCR_reticle.h"

using namespace engine;

namespace bladebolt {
namespace {

using ReticleTest = testing::GameTest;

TEST_F(ReticleTest, LiesOnTheGroundFadesInAndSpins) {
    auto shared = std::make_shared<Material>(ShaderKind::ParticleAdditive);
    SCR_main::particleMat() = {std::make_shared<Material>(ShaderKind::ParticleAlpha), shared};
    auto picture = std::make_shared<Texture>();

    GameObject* go = rt.CreateStagedObject("Reticle");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* reticle = go->AddComponent<SCR_reticle>();
    reticle->UseAdditiveMaterial = true;
    reticle->reticleTexture = picture;
    reticle->reticleScale = 2;
    reticle->reticleAlpha = 0.8f;
    reticle->rotationSpeed = 90;
    rt.MakeLive({go});

    // The scale widens x and z only; the height stays 1.
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 1, 2}));
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 0.025f, 0}));
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_NE(renderer->sharedMaterial(), shared);  // its own copy
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture, picture);
    EXPECT_EQ(shared->mainTexture, nullptr);
    // It starts fully transparent and stays so until Appear is called.
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetColor("_TintColor").a, 0);

    reticle->SetPos({3, -4});
    // The second number of the ground position becomes z, and the small lift above the ground is
    // kept.
    EXPECT_EQ(go->transform()->position(), (Vector3{3, 0.025f, -4}));
    Quaternion still = go->transform()->rotation();
    rt.Step(1 / 60.f);
    EXPECT_EQ(go->transform()->rotation(), still);  // hidden markers do not spin

    reticle->Appear(true);
    for (int i = 0; i < 20; ++i) rt.Step(1 / 60.f);  // a full fade takes a third of a second
    EXPECT_FLOAT_EQ(reticle->shownAlpha(), 1);
    // shownAlpha is the progress of the fade, not the final opacity. The tint gets half of
    // reticleAlpha at full fade: 1 * 0.8 / 2 = 0.4.
    EXPECT_NEAR(renderer->sharedMaterial()->GetColor("_TintColor").a, 0.4f, 1e-5f);
    EXPECT_NE(go->transform()->rotation(), still);
    SCR_main::particleMat() = {};
}

}  // namespace
}  // namespace bladebolt
