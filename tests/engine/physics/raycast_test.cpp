/*
 * Casts rays and tests boxes against small scenes, checking what is hit, in which order and at
 * what distance. Each test builds its own runtime and makes it current, because the static Physics
 * calls take no world as an argument. Several scenes are changed and queried again with no step in
 * between, so the queries have to pick up changes to transforms, colliders and active states by
 * themselves.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using testing::Body;
using testing::MakeBox;
using testing::StepFixed;

const int kEnemy = 10;
const int kPlayer = 9;

TEST(Raycast, NearestFirstWithinDistanceAndMask) {
    Runtime rt;
    rt.MakeCurrent();  // queries ask the running world
    MakeBox(rt, "near", {0, 0, 5}, {1, 1, 1}, Body::None, false, kEnemy);
    MakeBox(rt, "far", {0, 0, 10}, {1, 1, 1}, Body::None, false, kPlayer);
    MakeBox(rt, "ignored", {0, 0, 3}, {1, 1, 1}, Body::None, false, 2);
    StepFixed(rt);

    RaycastHit hit;
    // The near box spans z from 4.5 to 5.5, so the ray stops at 4.5 and the normal points back at
    // its origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "near");  // "Ignore Raycast" is skipped by default
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.point, (Vector3{0, 0, 4.5f}));
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "near");

    struct Case {
        float maxDistance;
        int mask;
        const char* expect;  // nullptr: no hit
    };
    // The near face is at 4.5 and the far one at 9.5, so limits of 4.4 and 9.4 fall just short.
    // With only the player bit the ray passes through the near box, and no box is on layer 0.
    const Case cases[] = {
        {4.4f, Physics::DefaultRaycastLayers, nullptr},
        {100, 1 << kPlayer, "far"},
        {100, Physics::AllLayers, "ignored"},
        {100, 1 << 0, nullptr},
        {9.4f, 1 << kPlayer, nullptr},
    };
    for (const Case& c : cases) {
        const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expect != nullptr) << c.maxDistance << " " << c.mask;
        // The name is compared only on a hit that was expected, so the null entry is never read as
        // text.
        if (got && c.expect) {
            EXPECT_EQ(hit.collider->objectName(), c.expect);
        }
    }

    std::vector<RaycastHit> all;
    // The direction has length 2 on purpose, as rays need not be given a unit vector. The hits
    // come sorted, nearest first.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, all, Mathf::Infinity, Physics::AllLayers),
              3);
    EXPECT_EQ(all[0].collider->objectName(), "ignored");
    EXPECT_EQ(all[2].collider->objectName(), "far");
}

TEST(Raycast, MissesTriggersInactiveDisabledAndDegenerateRays) {
    Runtime rt;
    rt.MakeCurrent();  // queries ask the running world
    // The three boxes in front all have to be skipped for the ray to reach the wall.
    MakeBox(rt, "trigger", {0, 0, 2}, {1, 1, 1}, Body::None, true);
    GameObject* inactive = MakeBox(rt, "inactive", {0, 0, 4});
    GameObject* disabled = MakeBox(rt, "disabled", {0, 0, 6});
    MakeBox(rt, "wall", {0, 0, 8});
    inactive->SetActive(false);
    disabled->GetComponent<BoxCollider>()->SetEnabled(false);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "wall");
    // A zero direction counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 8}, {0, 0, 1}, hit));  // starts inside the wall

    inactive->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "inactive");
    // Gone at once, so the next ray gets past z = 4 and finds the collider that was just enabled
    // again at 6.
    rt.DestroyImmediate(inactive);
    disabled->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "disabled");
}

TEST(Raycast, SeesMovesRotationScaleAndShapeAtOnce) {
    Runtime rt;
    rt.MakeCurrent();  // queries ask the running world
    GameObject* wall = MakeBox(rt, "wall", {0, 0, 5});
    StepFixed(rt);
    RaycastHit hit;

    // Moved without a step in between; also through a parent.
    wall->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    GameObject* root = rt.CreateObject("root");
    // The root is still at the origin here, so the wall stays at 20. Moving the root by -10 then
    // brings it to 10, with its front face at 9.5.
    wall->transform()->SetParent(root->transform());
    root->transform()->SetPosition({0, 0, -10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Turned 45 degrees about y and stretched: seen from above a diamond |x| + |z| <= h * sqrt 2.
    root->transform()->SetPosition({0, 0, 0});
    wall->transform()->SetLocalPosition({0, 0, 10});
    wall->transform()->SetLocalEulerAngles({0, 45, 0});
    wall->transform()->SetLocalScale({2, 1, 2});
    // Slightly off the middle, so the ray meets one face and not the edge, where the normal would
    // be ambiguous.
    const Vector3 from{0.1f, 0, 0};
    ASSERT_TRUE(Physics::Raycast(from, {0, 0, 1}, hit));
    // Size 1 scaled by 2 gives h = 1, so the front edge is at 10 - 1.414 = 8.586, and 0.1 to the
    // side the face lies 0.1 further back, at 8.686.
    EXPECT_NEAR(hit.distance, 10 - Mathf::Sqrt(2.0f) + 0.1f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, Mathf::Sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -Mathf::Sqrt(0.5f), 1e-3f);

    auto* box = wall->GetComponent<BoxCollider>();
    // The collider's size is scaled too: 0.5 * 2 gives h = 0.5, and the hit moves back to about
    // 9.393.
    box->SetSize({0.5f, 1, 0.5f});
    ASSERT_TRUE(Physics::Raycast(from, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10 - Mathf::Sqrt(2.0f) / 2 + 0.1f, 1e-3f);
    // The box now spans y from 4.5 to 5.5, above the ray.
    box->SetCenter({0, 5, 0});
    EXPECT_FALSE(Physics::Raycast(from, {0, 0, 1}, hit));
}

TEST(Raycast, BoxQueries) {
    Runtime rt;
    rt.MakeCurrent();  // queries ask the running world
    MakeBox(rt, "a", {0, 0, 0}, {2, 2, 2}, Body::None, false, kEnemy);
    MakeBox(rt, "trigger", {5, 0, 0}, {2, 2, 2}, Body::None, true);
    std::vector<Collider*> found;
    // The second argument holds half extents: the query starts at x = 0.9 and box "a" ends at 1.
    EXPECT_TRUE(Physics::CheckBox({1.9f, 0, 0}, {1, 1, 1}));
    EXPECT_FALSE(Physics::CheckBox({1.9f, 0, 0}, {1, 1, 1}, Quaternion::identity(), 1 << 0));
    EXPECT_FALSE(Physics::CheckBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    // A box turned 45 degrees reaches further along its diagonal.
    EXPECT_FALSE(Physics::CheckBox({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}));
    // The corner reaches 0.707 instead of 0.5, so the box starts at 0.893, inside "a", where the
    // unturned one stops at 1.1.
    EXPECT_TRUE(Physics::CheckBox({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)));
    // The query covers both boxes, but the trigger is left out of the count.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {10, 10, 10}, found), 1);
    EXPECT_EQ(found[0]->objectName(), "a");
}

}  // namespace
}  // namespace engine
