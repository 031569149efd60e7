// The game's own content loads with the content loader and plays together: hero templates, the
// shared sound and health-bar templates, and a stage scene entered through the game manager.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/animation/Animation.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Layers.h"
#include "engine/ui/touch/TouchControls.h"
#include "game/camera/SCR_camStage.h"
#include "game/characters/HealthBar.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/enemies/SCR_projectile.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Animation states are found by index, so their order is part of the template: 0 to 4 are shared
// by both heroes and 5 is the hero's own first attack. A reordered state would play the wrong clip
// without any lookup failing.
TEST_F(GameContentTest, HeroTemplatesCarryABodyWithSlotsInOrder) {
    struct Case {
        const char* path;
        bool melee;
        const char* firstAttack;
    } heroes[] = {{"Objects/Heroes/OBJ_heroMelee", true, "attack1"},
                  {"Objects/Heroes/OBJ_heroRanged", false, "shoot"}};
    for (const Case& h : heroes) {
        auto hero = Resources::Load<Template>(h.path);
        ASSERT_TRUE(hero && hero->root()) << h.path;
        GameObject* root = hero->root();
        auto* anim = root->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->GetStateCount(), 9);
        const char* fixed[] = {"idle", "run", "hurt", "death", "roll"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(anim->GetStateName(i), fixed[i]) << h.path;
        EXPECT_EQ(anim->GetStateName(5), h.firstAttack);
        EXPECT_NE(root->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(root->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(root->GetComponent<SCR_characterControl>(), nullptr);
        // Together these two lines demand exactly one kind of attack on each hero: the melee
        // component without the ranged one, or the reverse.
        EXPECT_EQ(root->GetComponent<SCR_characterMelee>() != nullptr, h.melee);
        EXPECT_EQ(root->GetComponent<SCR_characterRanged>() != nullptr, !h.melee);
        auto* c = root->GetComponent<SCR_character>();
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->runSpeed, 0);
        EXPECT_GT(c->acceleration, 0);
        EXPECT_TRUE(c->rollSound) << "roll sound of " << h.path;
        EXPECT_GT(root->GetComponent<SCR_characterHealth>()->healthMax, 0);
    }
}

// The scene is built into a plain list without being entered, so the counts cover root objects
// only; a marker or wall placed below another object would not be found.
TEST_F(GameContentTest, StageOneHasMarkersAndWallsOnTheEnvironmentLayer) {
    std::vector<GameObject*> roots;
    Content::BuildScene(rt, "stage1", roots);
    int corners = 0, walls = 0;
    bool spawn = false, stage = false;
    for (GameObject* o : roots) {
        corners += o->CompareTag("StageCorner");
        // Each comparison adds 0 or 1. A wall counts only if it has both the layer and a box
        // collider on the same object.
        walls += o->layer() == LayerMask::NameToLayer("Environment") &&
                 o->GetComponent<BoxCollider>() != nullptr;
        spawn |= o->name() == "SpawnPointPlayer";
        // Finding the stage component is not enough: its camera and timer must be assigned as
        // well.
        if (auto* s = o->GetComponent<SCR_stage>()) stage = s->stageCamera && s->stageTimer;
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(walls, 4);
    EXPECT_TRUE(spawn);
    EXPECT_TRUE(stage);
}

// Follows the whole way into a stage: the manager goes live, the scene is entered while frames are
// stepped, the hero is made from the chosen template, and the health bar and bullet pool work for
// it.
TEST_F(GameContentTest, ManagerEntersAStageWithTheChosenHero) {
    Content::Attach(rt);
    GameObject* go = rt.CreateStagedObject("Main");
    auto* main = go->AddComponent<SCR_main>();
    auto ranged = Resources::Load<Template>("Objects/Heroes/OBJ_heroRanged");
    ASSERT_TRUE(ranged);
    // playerObj2 holds the ranged hero and playerSelect false chooses it, which the check for a
    // hero that is not melee confirms. Both are set, with the scene to go to, before the manager
    // goes live.
    main->playerObj2 = ranged->root();
    main->playerSelect = false;
    main->useMobileController = false;
    SCR_main::gotoScene() = "stage1";
    rt.MakeLive({go});
    // The shared templates must be there as soon as the manager is live, before any frame is
    // stepped, because the hero made on entering the stage needs its bar and its roll sound.
    ASSERT_TRUE(SCR_main::healthBarObj());
    ASSERT_TRUE(SCR_main::soundObj());
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);

    ASSERT_EQ(rt.sceneName(), "stage1");
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->melee);
    EXPECT_NE(hero->SND_roll, nullptr);
    EXPECT_EQ(SCR_stage::sX(), (std::array<int, 2>{-18, 18}));
    ASSERT_NE(SCR_stage::curStage()->cam.get(), nullptr);
    EXPECT_EQ(SCR_stage::curStage()->cam->targetTransform(), hero->transform());

    HealthBar* bar = hero->Health()->healthBarComponent();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent(), hero->transform());
    EXPECT_EQ(bar->healthBar->fillOrigin, 1);
    EXPECT_FLOAT_EQ(bar->healthBar->fillAmount, 1);
    EXPECT_EQ(bar->healthBar->color, (Color{0.184f, 0.502f, 1, 1}));  // the hero's blue
    EXPECT_NE(bar->canvas->worldCamera.get(), nullptr);

    // Half the health gone shows a half-empty bar.
    hero->Health()->Damage(hero->Health()->healthMax / 2);
    EXPECT_FLOAT_EQ(bar->healthBar->fillAmount, 0.5f);

    // The ranged hero's shots come from the stage's pool and fly off.
    ASSERT_TRUE(BulletsPool::Instance());
    // Read before the attack, so that the one bullet in use later is known to come from this shot.
    EXPECT_EQ(BulletsPool::Instance()->idleCount(), 30u);
    for (int i = 0; i < 30; ++i) rt.Step(1 / 60.f);  // the hurt reaction ends
    // The aim lies 10 units ahead along z, so a shot in flight must gain z. Ten frames, a sixth of
    // a second, cover both the firing and more than one unit of travel.
    hero->attackPoint = hero->transform()->position() + Vector3{0, 0, 10};
    hero->AttackStart();
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);
    ASSERT_EQ(BulletsPool::Instance()->inUseCount(), 1u);
    SCR_projectile* shot = BulletsPool::Instance()->bulletsInUse().front().get();
    EXPECT_TRUE(shot->IsActive());
    EXPECT_GT(shot->transform()->position().z, hero->transform()->position().z + 1);
}

}  // namespace
}  // namespace bladebolt

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Start builds a manager with a copy of the touch rig as its child. The rig and the mobile setting
// are assigned while the object is staged, so they are in place when MakeLive starts the manager,
// and the rig can be checked right after Start without stepping a frame.
struct TouchRigTest : GameContentTest {
    SCR_main* Start(bool mobile) {
        rt.GetOrAddSystem<InputSystem>();
        auto rig = Resources::Load<Template>("Objects/Control/OBJ_touchControls");
        EXPECT_TRUE(rig);
        GameObject* go = rt.CreateStagedObject("Main");
        GameObject* rigObject = rt.CloneStaged(*rig->root(), go->transform());
        auto* main = go->AddComponent<SCR_main>();
        main->useMobileController = mobile;
        main->touchRig = rigObject->GetComponent<TouchControls>();
        rt.MakeLive({go});
        return main;
    }
};

// Two separate states are checked. Activating and disactivating the controller switch the rig's
// object on and off, while ShowGameplayController changes only visible() on a rig that stays
// active. With keyboard play, activating leaves the object off.
TEST_F(TouchRigTest, RigIsPreparedHiddenAndShownOnlyForTouchPlay) {
    SCR_main* keyboard = Start(false);
    EXPECT_FALSE(keyboard->touchRig->gameObject()->activeSelf());
    keyboard->ActivateGameplayController();
    EXPECT_FALSE(keyboard->touchRig->gameObject()->activeSelf());

    SCR_main* touch = Start(true);
    TouchControls* rig = touch->touchRig.get();
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    touch->ActivateGameplayController();
    // This also needs the parent manager to be active, which activeSelf alone would not show.
    EXPECT_TRUE(rig->gameObject()->activeInHierarchy());
    EXPECT_TRUE(rig->isActiveRig());
    EXPECT_TRUE(rig->visible());
    touch->ShowGameplayController(false);
    EXPECT_FALSE(rig->visible());
    touch->ShowGameplayController(true);
    EXPECT_TRUE(rig->visible());
    touch->DisactivateGameplayController();
    EXPECT_FALSE(rig->gameObject()->activeSelf());
}

}  // namespace
}  // namespace bladebolt

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Enemies wait for StartStage: the list is empty before it and holds exactly one after the first
// frame.
TEST_F(GameContentTest, StageOneSendsItsEnemiesOnceStarted) {
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
    EXPECT_TRUE(SCR_stage::curStage()->GetAllSpawnedEnemies().empty());
    GameObject* boss = GameObject::FindWithTag("Boss");
    ASSERT_NE(boss, nullptr);
    auto* bossSpawner = boss->GetComponent<SCR_enemySpawner>();
    // The boss's spawner is disabled at this point, yet it has already collected its five places.
    EXPECT_FALSE(bossSpawner->enabled());
    EXPECT_EQ(bossSpawner->spawnPlaces().size(), 5u);  // read before the markers went

    SCR_stage::curStage()->StartStage();
    rt.Step(1 / 60.f);
    auto enemies = SCR_stage::curStage()->GetAllSpawnedEnemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->gameObject()->tag(), "Enemy");
    EXPECT_GT(enemies[0]->Health()->health, 0);
    Vector3 p = enemies[0]->transform()->position();
    bool atMarker = false;
    // A place keeps the world's z in its y, so m.y is compared with p.z. The boss spawner's list
    // serves here as the stage's set of markers, and the enemy has to stand on one of them.
    for (const Vector2& m : bossSpawner->spawnPlaces())
        atMarker |= Mathf::Approximately(m.x, p.x) && Mathf::Approximately(m.y, p.z);
    EXPECT_TRUE(atMarker);
}

}  // namespace
}  // namespace bladebolt
