// Enemy spawning: places cycle through the markers, kinds follow their weights, the limit holds;
// and at its edges, a single marker or kind, and spawning switched off and on again.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"

using namespace engine;

namespace bladebolt {
namespace {

// The tests build a spawner from markers, kinds and weights, switch it on through the static
// spawnOn flag, step frames and then read the outcome from the stage's list of enemies and the
// spawner's own counters. SetUp makes the stage live before a spawner exists, since spawned
// enemies are looked up there. The kinds are templates held by the fixture, so they outlast the
// spawners that refer to them. Most of the expected counts follow from the frame length of 1/60 s
// set against the chosen interval.
struct SpawnerTest : testing::GameTest {
    Template kindA, kindB, grunt;
    SCR_stage* stage = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        stage = MakeLive<SCR_stage>("Stage");
        MakeKind(kindA, "KindA");
        MakeKind(kindB, "KindB");
        MakeKind(grunt, "Grunt");
    }
    // The template's store owns the new object, and SetRoot only receives the raw pointer to it.
    // The health maximum of 5 is the value a spawned copy must show once it has started up.
    static void MakeKind(Template& t, const char* name) {
        GameObject* go = t.store().Add(std::make_unique<GameObject>(name));
        go->AddComponent<Animation>()->states.push_back({"idle", 1, WrapMode::Loop, 1});
        go->AddComponent<BoxCollider>();
        go->AddComponent<SCR_characterHealth>()->healthMax = 5;
        go->AddComponent<SCR_enemyAI>();
        go->AddComponent<SCR_character>();
        go->AddComponent<SCR_characterMelee>();
        t.SetRoot(go);
    }
    // Markers and controller are staged first and go live in one call, so the spawner finds its
    // markers, and its fields are already filled in. Kinds and weights are matched by index, so
    // both vectors should have the same length.
    SCR_enemySpawner* Spawner(std::vector<Vector3> markers, std::vector<Template*> kinds,
                              std::vector<int> weights, int limit, int stock, float interval) {
        std::vector<GameObject*> roots;
        for (const Vector3& m : markers) {
            GameObject* marker = rt.CreateStagedObject("Marker");
            marker->SetTag("SpawnPointEnemy");
            marker->transform()->SetPosition(m);
            roots.push_back(marker);
        }
        GameObject* go = rt.CreateStagedObject("GameController");
        go->SetTag("GameController");
        auto* s = go->AddComponent<SCR_enemySpawner>();
        for (Template* k : kinds) s->enemyObjects.emplace_back(k->root());
        s->enemySpawnChance = weights;
        s->enemyLimit = limit;
        s->enemyStockTotal = stock;
        s->enemySpawnInterval = interval;
        roots.push_back(go);
        rt.MakeLive(roots);
        return s;
    }
    // The order of the stage's list is kept; the test of places depends on it to split the enemies
    // into cycles.
    std::vector<SCR_character*> Spawned() const {
        std::vector<SCR_character*> out;
        for (const auto& ai : stage->GetAllSpawnedEnemies()) out.push_back(ai->Character());
        return out;
    }
};

TEST_F(SpawnerTest, PlacesAreAllUsedOnceBeforeAnyRepeats) {
    std::vector<Vector3> markers{{-5, 0, 2}, {4, 0, -3}, {0, 0, 7}};
    // A short interval: one spawn a frame.
    SCR_enemySpawner* s = Spawner(markers, {&kindA}, {1}, 100, 7, 0.01f);
    // The places are known as soon as the spawner is live, while the marker objects are checked
    // for removal one frame later.
    ASSERT_EQ(s->spawnPlaces().size(), 3u);
    Frames(1);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("SpawnPointEnemy").empty());
    Frames(5);
    EXPECT_TRUE(Spawned().empty());  // nothing before the stage starts
    SCR_enemySpawner::spawnOn() = true;
    // Ten frames are more than seven spawns need, so it is the stock that ends the spawning.
    Frames(10);
    std::vector<SCR_character*> enemies = Spawned();
    ASSERT_EQ(enemies.size(), 7u);
    EXPECT_EQ(s->enemyStock, 0);
    EXPECT_EQ(s->enemyTotal, 7);
    // Enemies 0 to 2 form the first cycle and 3 to 5 the second; the seventh opens a third and is
    // not checked. Sorting the x values leaves the order within a cycle free, and x alone tells
    // the markers apart.
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::vector<float> xs;
        for (int i = 0; i < 3; ++i) xs.push_back(enemies[cycle * 3 + i]->transform()->position().x);
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, (std::vector<float>{-5, 0, 4})) << "cycle " << cycle;
    }
    EXPECT_EQ(enemies[0]->GetComponent<SCR_characterHealth>()->health, 5);  // started up
}

TEST_F(SpawnerTest, KindsComeInProportionToTheirWeights) {
    struct Case {
        // Weights 3 and 1 over 40 spawns should give 30 of the first kind, with 2 either way
        // allowed. When the weights add up to zero, all 40 must be the first kind.
        std::vector<int> weights;
        int minFirst, maxFirst;
    } cases[] = {{{3, 1}, 28, 32}, {{0, 0}, 40, 40}};
    for (const Case& c : cases) {
        // Both cases share one stage, so enemies left from the previous case would be counted
        // again.
        for (const auto& ai : stage->GetAllSpawnedEnemies())
            SCR_stage::UregisterSpawnedEnemy(ai.get());
        SCR_enemySpawner* s = Spawner({{1, 0, 1}}, {&kindA, &kindB}, c.weights, 100, 40, 0.01f);
        SCR_enemySpawner::spawnOn() = true;
        // One spawn a frame uses up the stock of 40 with five frames to spare.
        Frames(45);
        // The flag is static and would otherwise still be on when the next case builds its
        // spawner.
        SCR_enemySpawner::spawnOn() = false;
        int first = 0;
        for (SCR_character* e : Spawned()) first += e->gameObject()->name() == "KindA(Clone)";
        EXPECT_EQ(s->enemyStock, 0);
        EXPECT_GE(first, c.minFirst);
        EXPECT_LE(first, c.maxFirst);
        rt.Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(SpawnerTest, NoMoreThanTheLimitAliveAtOnce) {
    SCR_enemySpawner* s = Spawner({{1, 0, 1}, {2, 0, 2}}, {&kindA}, {1}, 2, 5, 0.1f);
    SCR_enemySpawner::spawnOn() = true;
    // Two seconds at a 0.1 s interval leave time for far more than five spawns, so only the limit
    // can hold the total at 2, with 5 - 2 = 3 left in stock.
    Frames(120);
    EXPECT_EQ(s->enemyTotal, 2);
    EXPECT_EQ(s->enemyStock, 3);
}

TEST_F(SpawnerTest, OneMarkerAndOneKindTakeEverySpawn) {
    Spawner({{3, 0, -2}}, {&grunt}, {1}, 100, 20, 0.01f);
    SCR_enemySpawner::spawnOn() = true;
    Frames(6);
    ASSERT_EQ(Spawned().size(), 6u);
    for (const auto& ai : stage->currentEnemies) {
        Vector3 p = ai->transform()->position();
        EXPECT_EQ(p, (Vector3{3, 0, -2}));
        EXPECT_EQ(ai->gameObject()->name(), "Grunt(Clone)");
    }
}

TEST_F(SpawnerTest, SwitchingOffAndOnKeepsTheTimeGatheredTowardTheNextSpawn) {
    // Every interval is within 0.85..1.15 of a second.
    Spawner({{0, 0, 5}, {0, 0, -5}}, {&grunt, &grunt}, {1, 1}, 100, 20, 1.0f);
    SCR_enemySpawner::spawnOn() = true;
    Frames(1);
    ASSERT_EQ(Spawned().size(), 1u);  // the first spawn comes at once
    // With the first frame that makes 49, still short of the 51 frames that the shortest interval
    // of 0.85 s takes.
    Frames(48);                       // 0.8 s gathered: not yet
    EXPECT_EQ(Spawned().size(), 1u);
    SCR_enemySpawner::spawnOn() = false;
    Frames(120);
    EXPECT_EQ(Spawned().size(), 1u);
    SCR_enemySpawner::spawnOn() = true;
    // The 48 frames before the pause and these 24 make 72, or 1.2 s, which is past the longest
    // interval of 1.15 s. Had the count restarted at the switch, 0.4 s would not be enough for a
    // second spawn.
    Frames(24);  // 1.2 s gathered in all: the second spawn is due, and only one
    EXPECT_EQ(Spawned().size(), 2u);
}

}  // namespace
}  // namespace bladebolt
