// The shipped campaign: every stage the game manager lists is a complete stage, each stage has an
// objective, and no stage carries a duplicated spawner or marker.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameContentSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "game/camera/ObstructionDetector.h"
#include "game/camera/TransparentObject.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_collectableSpawner.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_gameComplete.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameContentTest;

// What Count finds in one scene. The counters add up over the roots, while the pointers keep the
// last match and belong to the runtime the scene was built in, so they must not outlive it.
struct StageCensus {
    int players = 0, corners = 0, stages = 0, controllers = 0, bosses = 0, pickUpSpawners = 0;
    int detectors = 0, fading = 0;
    std::vector<std::pair<float, float>> enemyMarkers, pickUpMarkers;
    const SCR_enemySpawner* main = nullptr;
    const SCR_enemySpawner* boss = nullptr;
    const SCR_collectableSpawner* pickUps = nullptr;
};

// Walks the whole tree below the object, adding to the same census, so it is called once per root.
// The comparisons add 0 or 1 to the counters.
void Count(GameObject* o, StageCensus& c) {
    const Vector3 p = o->transform()->position();
    c.players += o->name() == "SpawnPointPlayer";
    c.corners += o->CompareTag("StageCorner");
    if (o->CompareTag("SpawnPointEnemy")) c.enemyMarkers.emplace_back(p.x, p.z);
    if (o->CompareTag("SpawnPointCollectable")) c.pickUpMarkers.emplace_back(p.x, p.z);
    c.stages += o->GetComponent<SCR_stage>() != nullptr;
    c.detectors += o->GetComponent<ObstructionDetector>() != nullptr;
    c.fading += o->GetComponent<TransparentObject>() != nullptr;
    // The same component serves both kinds of wave; the object's tag tells the main spawner from
    // the boss spawner.
    if (auto* s = o->GetComponent<SCR_enemySpawner>()) {
        if (o->CompareTag("GameController")) ++c.controllers, c.main = s;
        if (o->CompareTag("Boss")) ++c.bosses, c.boss = s;
    }
    if (auto* s = o->GetComponent<SCR_collectableSpawner>()) ++c.pickUpSpawners, c.pickUps = s;
    for (int i = 0; i < o->transform()->childCount(); ++i)
        Count(o->transform()->GetChild(i)->gameObject(), c);
}

// A set drops equal pairs, so a smaller size means a repeated place. The comparison is exact and
// leaves height out: two markers above one another count as duplicates, two a hair apart do not.
bool Unique(const std::vector<std::pair<float, float>>& places) {
    return std::set<std::pair<float, float>>(places.begin(), places.end()).size() == places.size();
}

// Builds the boot scene and returns the first manager found below its roots, or null. The object
// belongs to the runtime passed in, so the result is valid as long as that lives.
const SCR_main* Manager(Runtime& rt) {
    std::vector<GameObject*> roots;
    Content::BuildScene(rt, "boot", roots);
    for (GameObject* root : roots)
        if (auto* main = root->GetComponentInChildren<SCR_main>(true)) return main;
    return nullptr;
}

TEST_F(GameContentTest, EveryCampaignStageIsCompleteAndHasItsObjective) {
    const SCR_main* main = Manager(rt);
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->stageName.size(), 7u);  // the menu and at least six stages
    EXPECT_EQ(main->stageName[0], "menu");
    // The menu at index 0 has no objective, so the objective of stage i is at i - 1.
    ASSERT_EQ(main->stageObjectives.size(), main->stageName.size() - 1);
    // Levels are indices into stageName, and 0, the menu, is not a level.
    for (int level : main->levelsToAskReview) {
        EXPECT_GE(level, 1);
        EXPECT_LT(level, static_cast<int>(main->stageName.size()));
    }
    int bossWaves = 0;
    for (size_t i = 1; i < main->stageName.size(); ++i) {
        const std::string& name = main->stageName[i];
        SCOPED_TRACE(name);
        EXPECT_FALSE(main->stageObjectives[i - 1].empty());
        // Built unstarted, each in a runtime of its own.
        Runtime scratch;
        std::vector<GameObject*> roots;
        Content::BuildScene(scratch, name, roots);
        StageCensus c;
        for (GameObject* root : roots) Count(root, c);
        EXPECT_EQ(c.stages, 1);
        EXPECT_EQ(c.players, 1);
        EXPECT_EQ(c.corners, 4);
        // Stops the test instead of going on, because c.main is dereferenced below.
        ASSERT_EQ(c.controllers, 1);
        EXPECT_LE(c.bosses, 1);
        EXPECT_TRUE(Unique(c.enemyMarkers));
        EXPECT_GE(c.enemyMarkers.size(), 2u);
        // Chances and objects are matched by index, so the lists need equal lengths.
        EXPECT_EQ(c.main->enemySpawnChance.size(), c.main->enemyObjects.size());
        EXPECT_GT(c.main->enemyLimit, 0);
        EXPECT_GT(c.main->enemyStockTotal, 0);
        // A pending boss wave needs its spawner, waiting switched off.
        EXPECT_EQ(c.main->enemyBossFight, c.boss != nullptr);
        if (c.boss) {
            EXPECT_FALSE(c.boss->enabled());
        }
        // Counts a stage when the first entry of its boss spawner is an enemy with its own AI. The
        // order of the conditions guards the missing spawner, the empty list and the empty
        // reference before GetComponent is called.
        bossWaves += c.boss && !c.boss->enemyObjects.empty() && c.boss->enemyObjects[0] &&
                     c.boss->enemyObjects[0]->GetComponent<SCR_enemyAI>() != nullptr;
        // Pick-ups on every stage, never more at once than there are free markers.
        ASSERT_EQ(c.pickUpSpawners, 1);
        EXPECT_TRUE(c.pickUps->collectablesOn);
        EXPECT_EQ(c.pickUps->collectableSpawnChance.size(), c.pickUps->collectableObjects.size());
        EXPECT_GE(c.pickUps->collectableObjects.size(), 3u);
        // The cast also rejects a negative limit, which would turn into a huge number.
        EXPECT_LE(static_cast<size_t>(c.pickUps->collectableLimit), c.pickUpMarkers.size());
        EXPECT_GT(c.pickUps->collectableInterval, 0);
        EXPECT_TRUE(Unique(c.pickUpMarkers));
        // The three uses may be spread over different kinds of pick-up; together they have to
        // cover healing, boosting and scoring.
        bool heals = false, boosts = false, scores = false;
        for (const Ref<GameObject>& kind : c.pickUps->collectableObjects) {
            const SCR_collectable* p = kind ? kind->GetComponent<SCR_collectable>() : nullptr;
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(kind->CompareTag("Collectable"));
            heals |= p->healthRecovery > 0;
            // A boost needs both a strength and a duration to count.
            boosts |= p->powerBoost > 0 && p->powerBoostDuration > 0;
            scores |= p->collectPoints && p->points > 0 && p->collectSound;  // no sound, no points
        }
        EXPECT_TRUE(heals && boosts && scores);
        // Tall obstacles fade only where something watches the view.
        EXPECT_EQ(c.detectors, c.fading > 0 ? 1 : 0);
    }
    // Checked after the loop, since a single stage may do without a boss.
    EXPECT_GE(bossWaves, 2);
}

TEST_F(GameContentTest, ClosingSceneStandsTheHeroAtItsSpawnPoint) {
    std::vector<GameObject*> roots;
    Content::BuildScene(rt, "game complete", roots);
    StageCensus c;
    int closing = 0;
    for (GameObject* root : roots) {
        Count(root, c);
        // Looks at the roots alone, so the closing component has to sit on a root object, while
        // Count searches the whole tree.
        closing += root->GetComponent<SCR_gameComplete>() != nullptr;
    }
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(c.players, 1);
    // The hero stands at a spawn point here without any SCR_stage in the scene.
    EXPECT_EQ(c.stages, 0);
}

}  // namespace
}  // namespace bladebolt
