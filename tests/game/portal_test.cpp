/*
 * Ends a stage through a portal, then builds a closing scene, reading the outcome from static
 * state and from the objects that turn up. The first test calls the portal by hand, with no frames
 * run in between. The second needs the hero templates and SCR_main in place before the scene goes
 * live, because the hero is expected as soon as it does.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/content/Template.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/stage/SCR_gameComplete.h"
#include "game/stage/SCR_portal.h"

using namespace engine;

namespace bladebolt {
namespace {

using PortalTest = testing::GameTest;

TEST_F(PortalTest, APortalEndsTheStageOnce) {
    auto* stage = MakeLive<SCR_stage>("Stage");
    auto* portal = MakeLive<SCR_portal>("Portal");
    EXPECT_TRUE(portal->isActive);
    MakeLive<SCR_main>("Main");  // the victory moves the campaign on
    SCR_main::isCampaignMeleeCharacter() = 1;
    SCR_main::meleeCampaingLevelIndex() = 2;
    // Five calls take the level index from 2 to 3, not to 7: one of them counts and the others
    // must change nothing.
    for (int frame = 0; frame < 5; ++frame) portal->Collect();
    EXPECT_FALSE(portal->isActive);
    EXPECT_TRUE(SCR_stage::stageIsFinished());
    EXPECT_TRUE(GameOver::playerWon());
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 3);
    (void)stage;
}

TEST_F(PortalTest, ClosingSceneShowsTheChosenHeroAtItsSpawnPoint) {
    Template melee, ranged;
    for (auto [t, name] : {std::pair{&melee, "Melee"}, std::pair{&ranged, "Ranged"}}) {
        GameObject* root = t->store().Add(std::make_unique<GameObject>(name));
        t->SetRoot(root);
    }
    auto* main = MakeLive<SCR_main>("Main");
    main->playerObj1 = melee.root();
    main->playerObj2 = ranged.root();
    // With false the hero comes from playerObj2, so the clone of playerObj1 must be absent.
    main->playerSelect = false;
    GameObject* spawn = rt.CreateStagedObject("SpawnPointPlayer");
    spawn->transform()->SetPosition({4, 2, -1});
    GameObject* scene = rt.CreateStagedObject("GameComplete");
    scene->AddComponent<SCR_gameComplete>();
    rt.MakeLive({spawn, scene});
    GameObject* hero = rt.Find("Ranged(Clone)");
    ASSERT_NE(hero, nullptr);
    // The spawn point gives x and z; its height of 2 becomes 0.
    EXPECT_EQ(hero->transform()->position(), (Vector3{4, 0, -1}));
    EXPECT_EQ(rt.Find("Melee(Clone)"), nullptr);
}

}  // namespace
}  // namespace bladebolt
