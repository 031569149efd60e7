// The fight's shipped templates: every enemy kind is a complete fighter, and every effect ends by
// itself.
#include <gtest/gtest.h>

#include <vector>

#include "GameContentSupport.h"
#include "engine/animation/Animation.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "game/camera/SCR_deathFX.h"
#include "game/camera/SCR_particle.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Looks at the loaded templates themselves, with no live copies, so it covers the shipped numbers
// and not how a fight changes them.
TEST_F(GameContentTest, EnemyKindsAreCompleteFighters) {
    struct Case {
        const char* path;
        bool melee;
        int chain;  // melee chain length; 0 for shooters
    } kinds[] = {{"Objects/Enemies/OBJ_enemyGrunt", true, 1},
                 {"Objects/Enemies/OBJ_enemyBrute", true, 2},
                 {"Objects/Enemies/OBJ_enemyBoss", true, 2},
                 {"Objects/Enemies/OBJ_enemyArcher", false, 0},
                 {"Objects/Enemies/OBJ_enemyGunner", false, 0}};
    for (const Case& k : kinds) {
        auto t = Resources::Load<Template>(k.path);
        ASSERT_TRUE(t && t->root()) << k.path;
        GameObject* root = t->root();
        auto* anim = root->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr) << k.path;
        EXPECT_EQ(anim->GetStateCount(), 9) << k.path;
        auto* ai = root->GetComponent<SCR_enemyAI>();
        ASSERT_NE(ai, nullptr) << k.path;
        EXPECT_TRUE(ai->deathObj) << k.path;
        EXPECT_GT(ai->points, 0) << k.path;
        EXPECT_GT(ai->detectRange, 0) << k.path;
        EXPECT_GT(root->GetComponent<SCR_characterHealth>()->healthMax, 0) << k.path;
        EXPECT_GT(root->GetComponent<SCR_character>()->runSpeed, 0) << k.path;
        auto* melee = root->GetComponent<SCR_characterMelee>();
        // With the next line this demands exactly one kind of attack: a melee fighter has no
        // ranged component, and a shooter has one.
        EXPECT_EQ(melee != nullptr, k.melee) << k.path;
        EXPECT_EQ(root->GetComponent<SCR_characterRanged>() == nullptr, k.melee) << k.path;
        if (!melee) {
            auto* gun = root->GetComponent<SCR_characterRanged>();
            EXPECT_GT(gun->attackRange, 0) << k.path;
            EXPECT_GT(gun->shotDamage, 0) << k.path;
            // A shooter without rapid fire must release its shot before its standing attack ends.
            // Rapid fire is exempt from this comparison.
            EXPECT_TRUE(gun->rapidFireOn ||
                        gun->standing_shotTime < anim->states[SlotIndex(AnimSlot::Attack1)].length)
                << k.path;
            // Everything below reads the melee component, which is null for a shooter.
            continue;
        }
        EXPECT_EQ(melee->attackTotal, k.chain) << k.path;
        // Each hit, standing or running, lands while its own attack is still playing.
        const struct {
            AnimSlot slot;
            float hitTime;
        } hits[] = {{AnimSlot::Attack1, melee->standingAttack_1_hitTime},
                    {AnimSlot::Attack2, melee->standingAttack_2_hitTime},
                    {AnimSlot::RunAttack1, melee->runningAttack_1_hitTime},
                    {AnimSlot::RunAttack2, melee->runningAttack_2_hitTime}};
        // All four hits are checked whatever the chain length, so even the grunt, with a chain of
        // 1, needs valid times for its second attacks. Both bounds are strict: a hit at 0, or
        // exactly at the attack's end, fails.
        for (const auto& h : hits) {
            EXPECT_GT(h.hitTime, 0) << k.path << " slot " << SlotIndex(h.slot);
            EXPECT_LT(h.hitTime, anim->states[SlotIndex(h.slot)].length)
                << k.path << " slot " << SlotIndex(h.slot);
        }
    }
}

// Separates two kinds of effect: bursts, which carry SCR_deathFX and vanish unaided, and the power
// boost's aura, which stays until Kill is called.
TEST_F(GameContentTest, EffectsEndByThemselves) {
    const char* bursts[] = {"Objects/Effects/OBJ_hitSpark",    "Objects/Effects/OBJ_enemyDeath",
                            "Objects/Effects/OBJ_muzzleFlare", "Objects/Effects/OBJ_shotImpact",
                            "Objects/Effects/OBJ_slashHero",   "Objects/Effects/OBJ_slashHeroChop",
                            "Objects/Effects/OBJ_slashEnemy",  "Objects/Effects/OBJ_slashEnemyChop",
                            "Objects/Effects/OBJ_rollDust",    "Objects/Effects/OBJ_deathGrunt",
                            "Objects/Effects/OBJ_deathBrute",  "Objects/Effects/OBJ_deathArcher",
                            "Objects/Effects/OBJ_deathGunner", "Objects/Effects/OBJ_deathBoss",
                            "Objects/Effects/OBJ_deathWarlord"};
    const char* aura = "Objects/Effects/OBJ_powerBoost";
    // A Ref turns false once its object is destroyed, which is what the checks below rely on; a
    // plain pointer would be left dangling.
    std::vector<Ref<GameObject>> live;
    for (const char* path : bursts) {
        auto t = Resources::Load<Template>(path);
        ASSERT_TRUE(t && t->root()) << path;
        EXPECT_NE(t->root()->GetComponent<SCR_deathFX>(), nullptr) << path;
        live.emplace_back(rt.Instantiate(*t->root(), Vector3::zero(), Quaternion::identity()));
    }
    auto auraTemplate = Resources::Load<Template>(aura);
    ASSERT_TRUE(auraTemplate && auraTemplate->root());
    GameObject* auraObj =
        rt.Instantiate(*auraTemplate->root(), Vector3::zero(), Quaternion::identity());
    auto* fx = auraObj->GetComponent<SCR_particle>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->particleTex);
    Ref<GameObject> auraRef = auraObj;

    // 75 frames are 1.25 seconds, the longest that any burst may last.
    for (int i = 0; i < 75; ++i) rt.Step(1 / 60.f);
    for (size_t i = 0; i < live.size(); ++i) EXPECT_FALSE(live[i]) << bursts[i];
    // The aura lasts until it is told to stop, then its particles die out.
    EXPECT_TRUE(auraRef);
    // Killing the aura does not remove it at once: more than 0.2 seconds must remain for its
    // particles, and within the next 120 frames, two seconds, it must be gone. After that fx must
    // not be used, so the last check goes through auraRef.
    fx->Kill();
    EXPECT_GT(fx->timeLeft(), 0.2f);
    for (int i = 0; i < 120; ++i) rt.Step(1 / 60.f);
    EXPECT_FALSE(auraRef);
}

// Every enemy of the stage falls as soon as it can be hit; the boss wave must follow the main
// spawner's stock, and the boss's death must win the stage.
TEST_F(GameContentTest, StageTwoEndsWithTheBossWave) {
    // The content is attached before the manager is created, and the hero and scene are set before
    // it goes live, since the following frames enter the stage from those settings.
    Content::Attach(rt);
    GameObject* go = rt.CreateStagedObject("Main");
    auto* main = go->AddComponent<SCR_main>();
    auto hero = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee");
    ASSERT_TRUE(hero);
    main->playerObj1 = hero->root();
    main->useMobileController = false;
    SCR_main::gotoScene() = "stage2";
    rt.MakeLive({go});
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);
    ASSERT_EQ(rt.sceneName(), "stage2");
    ASSERT_TRUE(SCR_stage::curStage());
    GameObject* controller = GameObject::FindWithTag("GameController");
    GameObject* boss = GameObject::FindWithTag("Boss");
    ASSERT_TRUE(controller && boss);
    auto* mainSpawner = controller->GetComponent<SCR_enemySpawner>();
    auto* bossSpawner = boss->GetComponent<SCR_enemySpawner>();
    ASSERT_TRUE(mainSpawner && bossSpawner);
    // The main spawner carries the boss-fight flag while the boss's own spawner is still disabled.
    // The same spawner must be enabled at the end, which shows that the wave was switched on
    // during play.
    EXPECT_TRUE(mainSpawner->enemyBossFight);
    EXPECT_FALSE(bossSpawner->enabled());
    EXPECT_GE(bossSpawner->spawnPlaces().size(), 2u);

    SCR_stage::curStage()->StartStage();
    int kills = 0;
    bool bossSeen = false;
    // The limit is 7200 frames, two minutes of game time, so a boss wave that does not come ends
    // in failed checks and not in an endless loop.
    for (int frame = 0; frame < 60 * 120 && !SCR_stage::stageIsFinished(); ++frame) {
        rt.Step(1 / 60.f);
        // Refilled after every frame so that the hero outlasts the waves; its death would spoil
        // the victory expected below.
        SCR_stage::GetPlayer()->GetComponent<SCR_characterHealth>()->health = 1000;
        for (const Ref<SCR_enemyAI>& e : SCR_stage::curStage()->GetAllSpawnedEnemies()) {
            // The boss is looked for before the damage is dealt, because the same pass may kill
            // it.
            bossSeen |= e->gameObject()->name() == "EnemyBoss(Clone)";
            // Only a hit that returns true counts as a kill. One that returns false is tried again
            // on the next frame while the enemy is still listed. The total must equal both
            // spawners' stocks, so each enemy may be counted only once.
            if (e->Health()->Damage(100000)) ++kills;
        }
    }
    EXPECT_TRUE(SCR_stage::stageIsFinished());
    EXPECT_TRUE(GameOver::playerWon());
    EXPECT_TRUE(bossSeen);
    EXPECT_EQ(kills, mainSpawner->enemyStockTotal + bossSpawner->enemyStockTotal);
    EXPECT_TRUE(bossSpawner->enabled());
    EXPECT_GT(SCR_main::score(), 0);
}

}  // namespace
}  // namespace bladebolt

namespace bladebolt {
namespace {

using testing::GameContentTest;

// Holding the right stick asks for attacks at the automatic rate; some of those requests must fall
// after a hit and before its attack ends, or the chain never reaches its second attack.
TEST_F(GameContentTest, HoldingTheStickChainsTheMeleeHerosAttacks) {
    // The input map is loaded before the stage is entered, so the hero has its axes from the first
    // frame.
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
    SCR_stage::curStage()->StartStage();
    SCR_enemySpawner::spawnOn() = false;  // swinging at the air is enough
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_NE(hero, nullptr);
    auto* anim = hero->GetComponent<Animation>();
    // Set once and left held for the whole loop; no attack is asked for directly.
    input.SetScriptAxis("R-Analog Y", 1);
    int firstFrames = 0, secondFrames = 0;
    // The loop runs 240 frames, four seconds, and counts frames in which each attack plays, not
    // attacks. With 100 frames of the first attack, for example, the second needs at least 51.
    for (int i = 0; i < 4 * 60; ++i) {
        rt.Step(1 / 60.f);
        firstFrames += anim->IsPlaying(hero->animArray[SlotIndex(AnimSlot::Attack1)]);
        secondFrames += anim->IsPlaying(hero->animArray[SlotIndex(AnimSlot::Attack2)]);
    }
    EXPECT_GT(firstFrames, 60);
    // Most first attacks go on into the second.
    EXPECT_GT(secondFrames, firstFrames / 2);
}

// Each swing of the melee hero leaves an arc whose tip sweeps from its right across its front,
// level on the first attack and from above on the second; a roll kicks up dust. All of them go.
TEST_F(GameContentTest, SwingsLeaveSweepingArcsAndRollsLeaveDust) {
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
    SCR_stage::curStage()->StartStage();
    SCR_enemySpawner::spawnOn() = false;
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_NE(hero, nullptr);
    // Steps up to 60 frames and returns the object in the frame it is first found, so a sweep
    // measured from there begins at the arc's start. It returns null if nothing appears.
    auto waitFor = [&](const char* name) {
        GameObject* found = nullptr;
        for (int i = 0; i < 60 && !found; ++i) {
            rt.Step(1 / 60.f);
            found = GameObject::Find(name);
        }
        return found;
    };
    // The tip's place at the start of a sweep and once it is over.
    auto sweep = [&](GameObject* arc, Vector3& start, Vector3& end) {
        Transform* tip = arc ? arc->transform()->Find("Tip") : nullptr;
        ASSERT_NE(tip, nullptr);
        // The position is local to the arc, so the expected numbers do not depend on where the
        // hero stands. 15 frames, a quarter of a second, are enough for the sweep to finish. The
        // results come back through references because ASSERT_NE needs a function that returns
        // void.
        start = tip->localPosition();
        for (int i = 0; i < 15; ++i) rt.Step(1 / 60.f);
        end = tip->localPosition();
    };
    Vector3 start, end;
    hero->AttackStart();
    Ref<GameObject> level = waitFor("slashHero(Clone)");
    ASSERT_TRUE(level);
    sweep(level.get(), start, end);
    EXPECT_GT(start.x, 0.9f) << "from the right";
    EXPECT_LT(end.x, -0.9f) << "to the left";
    EXPECT_GT(end.z, 0) << "in front";
    // This request comes 15 frames after the first arc appeared, early enough to continue the
    // chain. Asked too late, it would start a new first attack, and the chop's arc would not
    // appear.
    hero->AttackStart();  // the chain's second swing
    Ref<GameObject> chop = waitFor("slashHeroChop(Clone)");
    ASSERT_TRUE(chop);
    sweep(chop.get(), start, end);
    // The tip must drop by more than one unit, which the level swing's sideways sweep is not asked
    // to do.
    EXPECT_GT(start.y, end.y + 1) << "from above, down in front";
    EXPECT_GT(end.z, 0) << "in front";
    // The chop's arc has already lived through its 15-frame sweep, so it gets 85 frames in all to
    // vanish; the level arc is older still.
    for (int i = 0; i < 70; ++i) rt.Step(1 / 60.f);
    EXPECT_FALSE(level);
    EXPECT_FALSE(chop);

    // One more second lets the second swing finish before the roll is asked for.
    for (int i = 0; i < 60; ++i) rt.Step(1 / 60.f);
    hero->RollStart();
    // The dust must be there after a single frame of the roll, and gone 70 frames later.
    rt.Step(1 / 60.f);
    Ref<GameObject> dust = GameObject::Find("RollDust(Clone)");
    ASSERT_TRUE(dust);
    for (int i = 0; i < 70; ++i) rt.Step(1 / 60.f);
    EXPECT_FALSE(dust);
}

}  // namespace
}  // namespace bladebolt
