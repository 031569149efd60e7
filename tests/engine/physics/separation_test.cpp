/*
 * Checks how a fixed step moves overlapping solid boxes apart: two dynamic bodies share the push,
 * while walls without a body and kinematic bodies stay put and leave all of it to the dynamic one.
 * Each test sets up a known overlap, runs StepFixed and reads the result back from the transforms.
 * The expected pushes go sideways, along whichever of x and z overlaps less, so the sizes and
 * offsets chosen here decide which way a box goes.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using testing::Body;
using testing::MakeBox;
using testing::StepFixed;

TEST(Separation, TwoBodiesPushedTogetherStayApartEachMovingHalf) {
    Runtime rt;
    GameObject* a = MakeBox(rt, "a", {0, 0, 0}, {1, 2, 1}, Body::Dynamic);
    // The overlap is 0.4 in x but 0.9 in z, so the pair parts along x: a goes from 0 to -0.2 and b
    // from 0.6 to 0.8. The small z offset must not leak into the push.
    GameObject* b = MakeBox(rt, "b", {0.6f, 0, 0.1f}, {1, 2, 1}, Body::Dynamic);
    StepFixed(rt);
    const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    EXPECT_NEAR(pb.x - pa.x, 1.0f, 1e-3f);
    EXPECT_NEAR(pa.x, -0.2f, 1e-3f);  // each moved half of the 0.4 overlap
    EXPECT_EQ(pa.y, 0.0f);
    EXPECT_NEAR(pa.z, 0.0f, 1e-5f);

    // Walking into each other for a while: never more than one step's worth of overlap.
    for (int i = 0; i < 20; ++i) {
        // Each round brings the two 0.1 closer, and the one step after it has to undo all of that,
        // as the check allows just 0.001 of overlap.
        a->transform()->Translate({0.05f, 0, 0}, Space::World);
        b->transform()->Translate({-0.05f, 0, 0}, Space::World);
        StepFixed(rt);
        EXPECT_GE(b->transform()->position().x - a->transform()->position().x, 1.0f - 1e-3f);
    }
}

// A wall switched off neither pushes nor stops rays, wherever it was left; back on, it does both
// from where it is then.
TEST(Separation, SwitchedOffWallIsGoneUntilBackOn) {
    Runtime rt;
    GameObject* wall = MakeBox(rt, "wall", {0, 0, 0}, {1, 2, 1});
    GameObject* body = MakeBox(rt, "body", {5, 0, 0}, {1, 2, 1}, Body::Dynamic);
    StepFixed(rt);
    wall->SetActive(false);
    StepFixed(rt);
    wall->transform()->SetPosition({5.4f, 0, 0});
    body->transform()->SetPosition({5, 0, 0});
    StepFixed(rt, 3);
    EXPECT_EQ(body->transform()->position().x, 5.0f);
    RaycastHit hit;
    // The ray at x 5 would also cross the wall's new place, and the one at x 0 its old place;
    // neither may find it while it is off.
    ASSERT_TRUE(Physics::Raycast({5, 0, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "body");
    ASSERT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit));

    wall->SetActive(true);
    StepFixed(rt);
    // The body's centre is on the lower x side of the wall's, so it leaves that way, to 5.4 - (0.5
    // + 0.5) = 4.4.
    EXPECT_NEAR(body->transform()->position().x, 4.4f, 1e-3f);  // pushed out of the wall
    EXPECT_EQ(wall->transform()->position().x, 5.4f);
    ASSERT_TRUE(Physics::Raycast({5.4f, 0, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "wall");
}

TEST(Separation, StaticAndKinematicSolidsHoldTheirPlace) {
    for (Body wallBody : {Body::None, Body::Kinematic}) {
        Runtime rt;
        GameObject* wall = MakeBox(rt, "wall", {0, 0, 0}, {10, 4, 1}, wallBody);
        // The walker reaches z -0.3 and the wall's face is at -0.5, so it must go back 0.2, to -1.
        // The parked box is as deep in the other side, but neither it nor the wall may give way.
        GameObject* walker = MakeBox(rt, "walker", {2, 0, -0.8f}, {1, 2, 1}, Body::Dynamic);
        GameObject* parked = MakeBox(rt, "parked", {-2, 0, 0.8f}, {1, 2, 1}, Body::Kinematic);
        StepFixed(rt);
        EXPECT_EQ(wall->transform()->position(), Vector3::zero());
        EXPECT_EQ(parked->transform()->position(), (Vector3{-2, 0, 0.8f}));
        EXPECT_NEAR(walker->transform()->position().z, -1.0f, 1e-3f);
        EXPECT_NEAR(walker->transform()->position().x, 2.0f, 1e-4f);
    }
}

TEST(Separation, KinematicFlagSetDirectlyTakesEffectNextStep) {
    Runtime rt;
    GameObject* a = MakeBox(rt, "a", {0, 0, 0}, {1, 1, 1}, Body::Kinematic);
    GameObject* b = MakeBox(rt, "b", {0.6f, 0, 0}, {1, 1, 1}, Body::Dynamic);
    StepFixed(rt);
    EXPECT_EQ(a->transform()->position(), Vector3::zero());
    EXPECT_NEAR(b->transform()->position().x, 1.0f, 1e-3f);
    b->transform()->SetPosition({0.6f, 0, 0});
    // The flag is written with no setter call, so the step has to read it afresh. In the first
    // step b took the whole 0.4; now a takes half and ends at -0.2.
    a->GetComponent<Rigidbody>()->isKinematic = false;
    StepFixed(rt);
    EXPECT_NEAR(a->transform()->position().x, -0.2f, 1e-3f);
}

TEST(Separation, StandingOnAFloorDoesNotSlide) {
    Runtime rt;
    MakeBox(rt, "floor", {0, -0.5f, 0}, {20, 1, 20});
    // The walker's underside is at 0.95 - 1 = -0.05, slightly below the floor's top at 0. That
    // overlap is left alone, and the exact comparison allows no drift on any axis.
    GameObject* walker = MakeBox(rt, "walker", {3, 0.95f, 2}, {1, 2, 1}, Body::Dynamic);
    StepFixed(rt, 3);
    EXPECT_EQ(walker->transform()->position(), (Vector3{3, 0.95f, 2}));
}

TEST(Separation, ChildColliderMovesItsBody) {
    Runtime rt;
    MakeBox(rt, "wall", {0, 0, 0}, {10, 4, 1});
    GameObject* body = rt.CreateObject("body");
    body->AddComponent<Rigidbody>();
    // The body has no collider of its own. Its feet overlap the wall by 0.2, and the push has to
    // move the body, from -1.3 to -1.5, with the feet following as its child.
    body->transform()->SetPosition({0, 0, -1.3f});
    GameObject* feet = MakeBox(rt, "feet", {0, 0, -0.8f});
    feet->transform()->SetParent(body->transform());
    StepFixed(rt);
    EXPECT_NEAR(body->transform()->position().z, -1.5f, 1e-3f);
    EXPECT_NEAR(feet->transform()->position().z, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
