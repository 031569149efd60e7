/*
 * Drives the stage camera in steps of 0.02 seconds and compares its pose with the place it aims
 * for. The fixture sets the static stage bounds, puts a hero and a camera live, then sets the
 * target before InitiateStage, which places the camera relative to the hero. The tests cover the
 * ease rate's ramp, the limits on the aim, and the listening point that SCR_main shares with the
 * rest of the game.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/camera/SCR_camStage.h"

using namespace engine;

namespace bladebolt {
namespace {

struct CameraTest : testing::GameTest {
    SCR_camStage* cam = nullptr;
    Transform* hero = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        SCR_stage::sX() = {-10, 10};
        SCR_stage::sZ() = {-10, 10};
        GameObject* h = rt.CreateStagedObject("Hero");
        h->transform()->SetPosition({2, 0, 3});
        GameObject* c = rt.CreateStagedObject("StageCamera");
        c->SetTag("MainCamera");
        c->AddComponent<Camera>();
        cam = c->AddComponent<SCR_camStage>();
        cam->playerFollowSpeed = 4;
        cam->offsetDefault = {0, 14, -10};
        cam->rotDefault = {55, 0, 0};
        cam->edgeOffsetUpper = 4;
        cam->edgeOffsetLower = 2;
        cam->edgeOffsetSide = 3;  // no effect while the screen multiplier is 0
        rt.MakeLive({h, c});
        hero = h->transform();
        cam->SetTarget(hero);
        cam->InitiateStage(0);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest step count, so a product just under a whole number
        // loses no step.
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) rt.Step(0.02f);
    }
    Vector3 Aimed() const {
        auto a = cam->aimedPosition();
        return {a[0], a[1], a[2]};
    }
};

TEST_F(CameraTest, IntroPoseHoldsUntilTheEaseRateRampsUp) {
    EXPECT_EQ(cam->transform()->position(), (Vector3{2, 0.6f, 2}));
    EXPECT_EQ(cam->transform()->rotation(), Quaternion::identity());
    rt.Step(0.02f);  // the physics step comes before the first ramp
    EXPECT_EQ(cam->transform()->position(), (Vector3{2, 0.6f, 2}));

    Seconds(2);
    // The opening ramp settles at 3. Stage 1 goes on from there by 2 per second, 0.04 in the first
    // step, up to the follow speed 4.
    EXPECT_NEAR(cam->easeRate(), 3, 1e-4f);
    cam->InitiateStage(1);
    rt.Step(0.02f);
    EXPECT_NEAR(cam->easeRate(), 3 + 0.02f * 2, 1e-4f);  // no jump to the follow speed
    Seconds(1);
    EXPECT_NEAR(cam->easeRate(), 4, 1e-4f);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), Aimed()), 0.1f);
    EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), Quaternion::Euler(55, 0, 0)), 1.0f);
}

TEST_F(CameraTest, AimStaysInsideTheStageMargins) {
    struct Case {
        Vector3 hero;
        // The z limits apply after the camera offset: 10 - 10 - 4 = -4 at the upper edge and -10 -
        // 10 + 2 = -18 at the lower. Height is not limited, so a hero at 1 gives 15.
        Vector3 aimed;
    } cases[] = {
        {{2, 0, 3}, {2, 14, -7}},
        {{50, 0, 50}, {10, 14, 10 - 10 - 4}},
        {{-50, 1, -50}, {-10, 15, -10 - 10 + 2}},
    };
    for (const Case& c : cases) {
        hero->SetPosition(c.hero);
        rt.Step(0.02f);
        EXPECT_EQ(Aimed(), c.aimed) << c.hero.x;
    }
}

TEST_F(CameraTest, LongStepSnapsAndTheListeningPointIsUnderTheViewCentre) {
    Seconds(2);
    rt.time().maximumDeltaTime = 1;
    rt.time().fixedDeltaTime = 1;  // t well above 1
    rt.Step(1);
    rt.time().fixedDeltaTime = 0.02f;
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), {2, 14, -7}), 1e-3f);
    // From height 14, looking 55 degrees down, the view meets the ground 14 / tan 55° ≈ 9.8 ahead,
    // at z ≈ 2.8.
    float groundZ = -7 + 14 / Mathf::Tan(55 * Mathf::Deg2Rad);
    EXPECT_NEAR(SCR_main::soundCentre().x, 2, 1e-3f);
    EXPECT_NEAR(SCR_main::soundCentre().y, groundZ, 1e-3f);

    // Looking above the horizon the centre stays where it was.
    cam->rotDefault = {-20, 0, 0};
    cam->InitiateStage(0);
    EXPECT_NEAR(SCR_main::soundCentre().y, groundZ, 1e-3f);
}

}  // namespace
}  // namespace bladebolt
