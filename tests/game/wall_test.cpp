// Walls on the "Environment" layer stop a character dead; nothing slides along them.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"

using namespace engine;

namespace bladebolt {
namespace {

struct WallTest : testing::GameTest {
    SCR_character* runner = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* wall = rt.CreateStagedObject("Wall");
        wall->SetLayer(LayerMask::NameToLayer("Environment"));
        wall->transform()->SetPosition({1, 1, 0});
        wall->AddComponent<BoxCollider>()->size = {1, 2, 10};  // its face is at x = 0.5

        GameObject* go = rt.CreateStagedObject("Runner");
        go->SetLayer(LayerMask::NameToLayer("Enemy"));
        go->transform()->SetPosition({-2, 0, 0});
        go->AddComponent<Rigidbody>()->useGravity = false;
        auto* box = go->AddComponent<BoxCollider>();
        box->center = {0, 0.9f, 0};
        box->size = {0.8f, 1.8f, 0.8f};
        // No player control or enemy brain: nothing overrules the velocity set below.
        go->AddComponent<SCR_characterHealth>()->healthMax = 10;
        runner = go->AddComponent<SCR_character>();
        runner->acceleration = 50;
        go->AddComponent<SCR_characterMelee>();
        rt.MakeLive({wall, go});
    }
};

TEST_F(WallTest, ACharacterRunningIntoAWallStopsShortOfIt) {
    EXPECT_FLOAT_EQ(runner->hitBoxSize, 0.4f);
    runner->speed[0] = runner->speed[1] = {10, 0, 3};
    for (int i = 0; i < 60; ++i) rt.Step(1 / 60.f);
    Vector3 p = runner->transform()->position();
    // The probe looks 0.75 along the motion, so the last allowed step ends at most one step
    // before the wall comes within its reach.
    float reachX = 0.75f * 10 / Mathf::Sqrt(109);
    EXPECT_GT(p.x + reachX, 0.5f);
    EXPECT_LE(p.x + reachX, 0.5f + 10 / 60.f);
    // Blocked frames drop the whole displacement, the sideways part too.
    float blockedAt = p.z;
    rt.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(runner->transform()->position().z, blockedAt);
}

// Turned 45 degrees, the body's corner reaches the wall before the probe does. Pushed back out of
// the wall it would slide along it into the corner; it must stop dead instead.
TEST_F(WallTest, ATurnedBodyStopsDeadAtTheWallToo) {
    runner->SetRotAngleEx(45);
    runner->transform()->SetRotation(runner->rotTarget);
    runner->transform()->SetPosition({-0.5f, 0, 0});
    runner->speed[0] = runner->speed[1] = runner->dir * 7;  // running the way it faces
    for (int i = 0; i < 60; ++i) rt.Step(1 / 60.f);
    const Vector3 stopped = runner->transform()->position();
    for (int i = 0; i < 60; ++i) rt.Step(1 / 60.f);
    const Vector3 later = runner->transform()->position();
    EXPECT_FLOAT_EQ(later.x, stopped.x);
    EXPECT_FLOAT_EQ(later.z, stopped.z);
    EXPECT_LT(later.z, 1.0f);  // stopped near where it met the wall, not far along it
    // The turned box (0.8 wide, so its corner is 0.57 from the centre) stays out of the wall.
    EXPECT_LE(later.x + 0.4f * Mathf::Sqrt(2), 0.5f + 1e-3f);
}

}  // namespace
}  // namespace bladebolt
