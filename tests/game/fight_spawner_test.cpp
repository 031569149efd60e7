// Enemy spawning at its edges: a single marker or kind, and spawning switched off and on again.
#include <gtest/gtest.h>

#include <vector>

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

// Runs the spawner on an empty stage with a hand-made grunt template and counts the enemies that
// reach the stage's list. SetUp makes the stage and the template, Spawner builds the markers and
// one spawner around them, and a test then sets the static spawnOn and steps frames to let enemies
// appear.
struct SpawnEdgeTest : testing::GameTest {
    Template grunt;
    SCR_stage* stage = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        stage = MakeLive<SCR_stage>("Stage");
        GameObject* go = grunt.store().Add(std::make_unique<GameObject>("Grunt"));
        go->AddComponent<Animation>()->states.push_back({"idle", 1, WrapMode::Loop, 1});
        go->AddComponent<BoxCollider>();
        go->AddComponent<SCR_characterHealth>()->healthMax = 5;
        go->AddComponent<SCR_enemyAI>();
        go->AddComponent<SCR_character>();
        go->AddComponent<SCR_characterMelee>();
        grunt.SetRoot(go);
    }
    SCR_enemySpawner* Spawner(const std::vector<Vector3>& markers, int kinds, float interval) {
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
        // Every kind is the same grunt, so a test with two kinds needs no second template.
        for (int i = 0; i < kinds; ++i) s->enemyObjects.emplace_back(grunt.root());
        s->enemySpawnChance.assign(static_cast<size_t>(kinds), 1);
        // Limit and stock are far above the six enemies a test asks for at most, so the interval
        // and spawnOn decide when one appears.
        s->enemyLimit = 100;
        s->enemyStockTotal = 20;
        s->enemySpawnInterval = interval;
        roots.push_back(go);
        rt.MakeLive(roots);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1 / 60.f);
    }
    size_t Spawned() const { return stage->currentEnemies.size(); }
};

TEST_F(SpawnEdgeTest, OneMarkerAndOneKindTakeEverySpawn) {
    Spawner({{3, 0, -2}}, 1, 0.01f);
    SCR_enemySpawner::spawnOn = true;
    Frames(6);
    // Even the longest interval, 0.0115 s, is shorter than a frame of 0.0167 s, so a spawn is due
    // in each frame. Six in six frames also shows that a frame makes one at most, since 0.1 s
    // would hold eight such intervals.
    ASSERT_EQ(Spawned(), 6u);
    for (const auto& ai : stage->currentEnemies) {
        Vector3 p = ai->transform()->position();
        EXPECT_EQ(p, (Vector3{3, 0, -2}));
        EXPECT_EQ(ai->gameObject()->name(), "Grunt(Clone)");
    }
}

TEST_F(SpawnEdgeTest, SwitchingOffAndOnKeepsTheTimeGatheredTowardTheNextSpawn) {
    // Every interval is within 0.85..1.15 of a second.
    Spawner({{0, 0, 5}, {0, 0, -5}}, 2, 1.0f);
    SCR_enemySpawner::spawnOn = true;
    Frames(1);
    ASSERT_EQ(Spawned(), 1u);  // the first spawn comes at once
    Frames(48);                // 0.8 s gathered: not yet
    EXPECT_EQ(Spawned(), 1u);
    SCR_enemySpawner::spawnOn = false;
    // 2 s switched off would be enough for another spawn if this time were counted.
    Frames(120);
    EXPECT_EQ(Spawned(), 1u);
    SCR_enemySpawner::spawnOn = true;
    // If switching off had dropped the 0.8 s, these 0.4 s alone would be too short for any
    // interval.
    Frames(24);  // 1.2 s gathered in all: the second spawn is due, and only one
    EXPECT_EQ(Spawned(), 2u);
}

}  // namespace
}  // namespace bladebolt
