// Which layers meet: the "ignoreCollisions" list of the layer table and its changes at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsTestScene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

using testing::Body;
using testing::MakeBox;
using testing::StepFixed;
using testing::TriggerLog;

constexpr int kShots = 11;
constexpr int kEnemies = 10;

// The shipped table: its shots pass through each other.
class LayerMatrix : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(LayerMask::LoadLayers(std::string(BB_SOURCE_CONTENT_DIR) + "/layers.json"), "");
    }
    void TearDown() override { LayerMask::ResetLayers(); }
    std::string Write(const std::string& text) {
        const std::string path = (dir_ / (std::to_string(counter_++) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }
    test::ScratchDir dir_{"bb-matrix"};
    int counter_ = 0;
};

TEST_F(LayerMatrix, ShippedTableKeepsShotsApartOnly) {
    ASSERT_EQ(LayerMask::LoadLayers(std::string(BB_SOURCE_CONTENT_DIR) + "/layers.json"), "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kShots, kShots));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kShots, kEnemies));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kEnemies, kEnemies));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, kShots));
    LayerMask::ResetLayers();  // the engine's own table keeps no layers apart
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kShots, kShots));
}

TEST_F(LayerMatrix, PairsByNameOrIndexAndBadEntriesNamed) {
    ASSERT_EQ(
        LayerMask::LoadLayers(Write(
            R"({"layers": {"3": "Ghost", "9": "Player"}, "ignoreCollisions": [["Ghost", 9], [4, 4]]})")),
        "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 4));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kShots, kShots));  // the file's list replaces it

    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {R"({"layers": {}, "ignoreCollisions": {}})", "/ignoreCollisions: expected a list"},
        {R"({"layers": {}, "ignoreCollisions": [[1]]})",
         "/ignoreCollisions/0: expected [layer, layer]"},
        {R"({"layers": {}, "ignoreCollisions": [[1, 2], ["Nobody", 2]]})",
         "/ignoreCollisions/1: unknown layer"},
        {R"({"layers": {}, "ignoreCollisions": [[1, 32]]})", "/ignoreCollisions/0: unknown layer"},
        {R"({"layers": {}, "collisions": []})", "/collisions: unknown key"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.text);
        const std::string error = LayerMask::LoadLayers(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 4)) << "a bad file changes nothing";
    }
}

// Two shots in one spot, and a shot inside a still target: only the target pair is reported, and
// switching the shots' pair back on finds them although neither moves.
TEST_F(LayerMatrix, IgnoredPairsMeetNeitherAsTriggersNorAsBodies) {
    Runtime rt;
    GameObject* shotA = MakeBox(rt, "shotA", {0, 0, 0}, {1, 1, 1}, Body::Kinematic, true, kShots);
    MakeBox(rt, "shotB", {0.2f, 0, 0}, {1, 1, 1}, Body::Kinematic, true, kShots);
    MakeBox(rt, "target", {0.1f, 0, 0.1f}, {1, 1, 1}, Body::None, true, kEnemies);
    auto* log = shotA->AddComponent<TriggerLog>();
    StepFixed(rt);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter:target"}));

    Physics::IgnoreLayerCollision(kShots, kShots, false);
    StepFixed(rt);
    EXPECT_EQ(log->Count("enter:shotB"), 1);
    Physics::IgnoreLayerCollision(kShots, kShots);
    StepFixed(rt);
    EXPECT_EQ(log->Count("stay:shotB"), 0) << "an ignored pair ends without further events";

    // Bodies on ignored layers pass through each other.
    Physics::IgnoreLayerCollision(kEnemies, kEnemies);
    GameObject* a = MakeBox(rt, "a", {10, 0, 0}, {1, 2, 1}, Body::Dynamic, false, kEnemies);
    MakeBox(rt, "b", {10.5f, 0, 0}, {1, 2, 1}, Body::Dynamic, false, kEnemies);
    StepFixed(rt);
    EXPECT_EQ(a->transform()->position().x, 10.0f);
}

// A collider moved to a layer its partner ignores stops meeting it, and meets it again on the way
// back, without either of them moving.
TEST_F(LayerMatrix, LayerChangeIsFollowed) {
    Runtime rt;
    GameObject* shot = MakeBox(rt, "shot", {0, 0, 0}, {1, 1, 1}, Body::Kinematic, true, kShots);
    GameObject* other = MakeBox(rt, "other", {0.2f, 0, 0}, {1, 1, 1}, Body::None, true, 0);
    auto* log = shot->AddComponent<TriggerLog>();
    StepFixed(rt);
    ASSERT_EQ(log->Count("enter:other"), 1);
    other->SetLayer(kShots);
    StepFixed(rt, 2);
    EXPECT_EQ(log->Count("stay:other"), 0);
    other->SetLayer(0);
    StepFixed(rt);
    EXPECT_EQ(log->Count("enter:other"), 2);
}

}  // namespace
}  // namespace engine
