// Drawn frames, GL path included, allocate nothing once the scene has settled.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/pictures/RenderHarness.h"
#include "tests/support/CountingAllocator.h"

namespace engine {
namespace {

// Builds one scene that mixes sky, lit meshes, particles, a trail, text, and screen and world
// canvases, then steps it 240 times. The first half lets buffers and pools reach their working
// size; the second half must leave the global allocation count unchanged. Both halves run the same
// frame function, so the measured frames do the same kind of work as the warm-up.
TEST(SteadyFrame, DrawnFramesAllocateNothing) {
    testing::RenderHarness h(320, 180);
    ASSERT_TRUE(h.ok());
    Runtime& rt = *h.rt;
    h.render->settings().skybox = std::make_shared<Material>(ShaderKind::Sky);
    auto& ui = rt.AddSystem(std::make_unique<UISystem>());
    h.render->SetUiDrawList(&ui.drawList());
    GameObject* cam = rt.CreateObject("Camera");
    cam->transform()->SetPosition({0, 2, -6});
    cam->AddComponent<Camera>();
    rt.CreateObject("Sun")->AddComponent<Light>();
    GameObject* cube = rt.CreateObject("Cube");
    cube->transform()->SetPosition({0, 1, 0});
    cube->AddComponent<MeshFilter>()->primitive = "Cube";
    cube->AddComponent<MeshRenderer>();
    GameObject* ground = rt.CreateObject("Ground");
    ground->AddComponent<MeshFilter>()->primitive = "Plane";
    ground->AddComponent<MeshRenderer>();
    auto* ps = rt.CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 60;
    // Equal bounds give each particle the same lifetime. At 60 a second for 0.5 seconds the
    // population levels off near 30, so it stops growing well before counting starts.
    ps->main.startLifetimeMin = ps->main.startLifetimeMax = 0.5f;
    ps->material = std::make_shared<Material>(ShaderKind::ParticleAdditive);
    auto* trail = rt.CreateObject("Blade")->AddComponent<TrailRenderer>();
    // A short trail time lets old points expire while new ones arrive, so the trail too reaches a
    // steady length.
    trail->time = 0.3f;

    GameObject* hud = rt.CreateObject("Hud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    GameObject* label = rt.CreateObject("Label");
    label->transform()->SetParent(hud->transform(), false);
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>()->text = "Steady";
    GameObject* bar = rt.CreateObject("Bar");
    bar->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // The scale turns the 100 by 20 rectangle into 1 by 0.2 world units, small enough to hang
    // above the cube.
    bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    bar->transform()->SetPosition({0, 2.5f, 0});
    bar->AddComponent<Image>();

    auto frame = [&](int i) {
        // The sine swings the trail between x = -2 and 2, repeating about every 31 frames, so the
        // warm-up covers nearly four full swings.
        trail->transform()->SetPosition({Mathf::Sin(float(i) * 0.2f) * 2, 2, 0});
        h.Step();
    };
    for (int i = 0; i < 120; ++i) frame(i);
    // Only the difference from this reading counts, so the scene's set-up and the warm-up may
    // allocate freely.
    const long before = engine::test::AllocationCount();
    // The index carries on from 120, keeping the trail's path continuous across the two loops.
    for (int i = 120; i < 240; ++i) frame(i);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    // Guards against an empty pass: a frame that drew next to nothing would allocate nothing
    // either.
    EXPECT_GT(h.render->stats().drawCalls, 5);
}

}  // namespace
}  // namespace engine
