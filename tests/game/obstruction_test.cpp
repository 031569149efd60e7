/*
 * Puts a wall between a camera and a solid hero, steps until the detector's timed check fades the
 * wall, then moves the wall aside and expects it opaque again. The checks follow the log messages
 * and the colour of the renderer's current material, which must not be the shared one.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "SolidBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/ObstructionDetector.h"
#include "game/camera/TransparentObject.h"

using namespace engine;

namespace bladebolt {
namespace {

using ObstructionTest = testing::GameTest;

TEST_F(ObstructionTest, WallBetweenCameraAndHeroTurnsSeeThroughUntilTheViewClears) {
    GameObject* hero = rt.CreateStagedObject("Hero");
    hero->SetTag("Player");
    testing::AddSolidBox(hero, {1, 2, 1});
    GameObject* cam = rt.CreateStagedObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1, -10});
    cam->AddComponent<Camera>();
    cam->AddComponent<ObstructionDetector>();
    GameObject* wall = rt.CreateStagedObject("Wall");
    wall->transform()->SetPosition({0, 1, -5});
    testing::AddSolidBox(wall, {4, 4, 1});
    auto* shared = wall->AddComponent<MeshRenderer>();
    auto look = std::make_shared<Material>();
    look->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
    shared->SetSharedMaterial(look);
    auto* fade = wall->AddComponent<TransparentObject>();
    // Same colour as look with only the alpha lowered, so the alpha checks tell the two states
    // apart.
    fade->transparentColor = {0.2f, 0.4f, 0.6f, 0.25f};
    rt.MakeLive({hero, cam, wall});

    LogCapture log;
    for (int i = 0; i < 20; ++i) rt.Step(1 / 60.f);
    EXPECT_FALSE(log.Contains("Setting Transparency"));  // the first look comes after 0.5 s
    // 35 frames in all are 0.58 s, past the first look; the 20 before were only 0.33 s.
    for (int i = 0; i < 15; ++i) rt.Step(1 / 60.f);
    EXPECT_TRUE(log.Contains("Setting Transparency"));
    EXPECT_FLOAT_EQ(shared->sharedMaterial()->color().a, 0.25f);
    EXPECT_FLOAT_EQ(look->color().a, 1);  // the shared material is left alone

    wall->transform()->SetPosition({20, 1, -5});  // the view is clear: the ray meets the hero
    // 31 frames are just over 0.5 s, enough for one more look.
    for (int i = 0; i < 31; ++i) rt.Step(1 / 60.f);
    EXPECT_TRUE(log.Contains("Setting Normal"));
    EXPECT_FLOAT_EQ(shared->sharedMaterial()->color().a, 1);
}

}  // namespace
}  // namespace bladebolt
