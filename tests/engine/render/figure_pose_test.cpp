// Figures of primitives posed from the animation mix, by state name.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/FigurePose.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Plays named animation states on a figure made of six cubes and checks where its limbs end up. A
// test starts a state or changes its weight, steps the runtime in sixtieths of a second, and then
// reads the part transforms that the pose has moved. The rest pose is captured on a step, so tests
// that compare against rest step once before playing anything. One test calls PoseFor directly and
// needs no stepping.
constexpr float kFrame = 1.0f / 60.0f;

class Figure : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.AddSystem(std::make_unique<AnimationSystem>());
        // The poses are what a picture would show; without a renderer, someone must want one.
        rt.GetOrAddSystem<RenderSystem>().SetDrawListsWanted(true);
        root = rt.CreateObject("Hero");
        // The parts stack up from the ground: legs from 0 to 0.7, body from 0.7 to 1.5, head from
        // 1.55 to 1.95.
        Part("Body", {0, 1.1f, 0}, {0.6f, 0.8f, 0.35f});
        Part("Head", {0, 1.75f, 0}, {0.4f, 0.4f, 0.4f});
        Part("ArmL", {-0.45f, 1.1f, 0}, {0.18f, 0.7f, 0.18f});
        Part("ArmR", {0.45f, 1.1f, 0}, {0.18f, 0.7f, 0.18f});
        Part("LegL", {-0.17f, 0.35f, 0}, {0.22f, 0.7f, 0.22f});
        Part("LegR", {0.17f, 0.35f, 0}, {0.22f, 0.7f, 0.22f});
        anim = root->AddComponent<Animation>();
        // Keeps the figure at rest until a test calls Play.
        anim->playAutomatically = false;
        // The wrap mode decides what is seen after the end of a state: death holds its last pose,
        // while attack1 stops and lets the figure return to rest.
        anim->states = {{"idle", 1.0f, WrapMode::Loop, 1},
                        {"run", 1.0f, WrapMode::Loop, 1},
                        {"death", 1.0f, WrapMode::ClampForever, 1},
                        {"attack1", 1.0f, WrapMode::Once, 1}};
        pose = root->AddComponent<FigurePose>();
    }
    // The cube mesh is one unit wide, so scale is the part's size and local y of 0.5 and -0.5 are
    // its top and bottom ends.
    Transform* Part(const char* name, const Vector3& pos, const Vector3& scale) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->primitive = "Cube";
        go->AddComponent<MeshRenderer>();
        return go->transform();
    }
    Transform* T(const char* name) { return root->transform()->Find(name); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest whole number of frames, so 0.25 seconds is 15 steps
        // even if the division comes out slightly low.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) rt.Step(kFrame);
    }
    Runtime rt;
    GameObject* root = nullptr;
    Animation* anim = nullptr;
    FigurePose* pose = nullptr;
};

TEST_F(Figure, RunSwingsTheLegsOppositeWaysAboutTheHips) {
    rt.Step(kFrame);  // rest pose captured
    // Half the leg's 0.7 length above its centre, which puts the hip at height 0.7 in the root's
    // space.
    const Vector3 hipL = T("LegL")->localPosition() + Vector3{0, 0.35f, 0};
    anim->Play("run");
    Run(0.25f);  // a quarter stride: legs at their widest
    const Vector3 footL = T("LegL")->TransformPoint({0, -0.5f, 0});
    const Vector3 footR = T("LegR")->TransformPoint({0, -0.5f, 0});
    EXPECT_LT(footL.z * footR.z, 0.0f);  // one forward, one back
    // The leg turned about its top, so the hip stays put (up to the running bob and lean).
    const Vector3 hipNow = T("LegL")->TransformPoint({0, 0.5f, 0});
    EXPECT_LT(Vector3::Distance(hipNow, root->transform()->TransformPoint(hipL)), 0.15f);
}

TEST_F(Figure, DeathLaysTheFigureOnItsBack) {
    anim->Play("death");
    Run(1.2f);
    // The body's up axis now points backwards, and the head is near the ground behind the feet.
    EXPECT_LT(T("Body")->up().z, -0.9f);
    // Standing, the head's centre is at height 1.75 and z 0. Falling back about the feet trades
    // that height for distance behind.
    EXPECT_LT(T("Head")->position().y, 0.6f);
    EXPECT_LT(T("Head")->position().z, -1.0f);
}

TEST_F(Figure, AttackRaisesTheSwordArmThenReturnsToRest) {
    rt.Step(kFrame);
    const Quaternion rest = T("ArmR")->localRotation();
    anim->Play("attack1");
    Run(0.3f);  // wound up overhead
    // A hanging arm points down with y at -1; above 0.5 it points at least 30 degrees over the
    // horizontal.
    EXPECT_GT(T("ArmR")->TransformDirection(Vector3::down()).y, 0.5f);
    EXPECT_LT(T("ArmL")->TransformDirection(Vector3::down()).y, -0.95f);  // the other arm hangs
    Run(0.8f);  // the one-shot state has ended
    EXPECT_LT(Quaternion::Angle(T("ArmR")->localRotation(), rest), 1.0f);
}

TEST_F(Figure, WeightsBlendTowardsTheRestPose) {
    rt.Step(kFrame);
    anim->Play("death");
    Run(1.0f);
    const float full = Quaternion::Angle(T("Body")->localRotation(), Quaternion::identity());
    anim->state("death")->weight = 0.5f;
    // The new weight shows only after another step. Death is already holding its last pose, so the
    // weight is all that differs between the two readings.
    rt.Step(kFrame);
    const float half = Quaternion::Angle(T("Body")->localRotation(), Quaternion::identity());
    EXPECT_NEAR(half, full * 0.5f, 2.0f);
}

TEST_F(Figure, PosesByNameConvention) {
    const FigurePose::Metrics m;
    // Three different names must all give the overhead swing, so matching allows for a capital and
    // for whatever follows the stem.
    for (const char* name : {"attack1", "Attack2", "swingHeavy"})
        EXPECT_GT(Quaternion::Angle(
                      FigurePose::PoseFor(name, 0.3f, m, 1).parts[FigurePose::ArmR].rotation,
                      Quaternion::identity()),
                  90.0f)
            << name;
    // The arm is held out level, 90 degrees from hanging. "fireRun" also mentions running, yet the
    // aim decides this arm.
    for (const char* name : {"shoot", "fireRun"})
        EXPECT_NEAR(Quaternion::Angle(
                        FigurePose::PoseFor(name, 0.9f, m, 1).parts[FigurePose::ArmR].rotation,
                        Quaternion::identity()),
                    90.0f, 1.0f)
            << name;
    // Halfway through a roll the whole figure has made half of its full turn, 180 degrees.
    const auto roll = FigurePose::PoseFor("roll", 0.5f, m, 1);
    EXPECT_NEAR(Quaternion::Angle(roll.wholeRotation, Quaternion::identity()), 180.0f, 1.0f);
    const auto unknown = FigurePose::PoseFor("dance", 0.5f, m, 1);
    EXPECT_EQ(unknown.wholeRotation, Quaternion::identity());
}

TEST_F(Figure, MissingPartsAreSkipped) {
    rt.DestroyImmediate(T("ArmL")->gameObject());
    rt.DestroyImmediate(T("Head")->gameObject());
    // Makes the pose look its parts up again before the next step, now that two of them have been
    // destroyed.
    pose->Rebind();
    anim->Play("run");
    Run(0.25f);
    EXPECT_GT(Quaternion::Angle(T("LegL")->localRotation(), Quaternion::identity()), 10.0f);
}

}  // namespace
}  // namespace engine
