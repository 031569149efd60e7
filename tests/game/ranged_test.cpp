// Shots: the pool, single shots and bursts, muzzle and aim, hits, obstacles and lifetimes.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/content/Template.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_projectile.h"

using namespace engine;

namespace bladebolt {
namespace {

// Builds a small arsenal and checks shots from pool to impact. SetUp makes a projectile template
// and a live pool with three preloaded shots; Shooter and Target make figures, and Fire takes a
// shot from the pool, places it and starts it. Tests then either step frames of a sixtieth of a
// second to check flight and timing, or call OnTriggerEnter themselves so a hit does not depend on
// the physics step. A shot stays counted as in use after it stops, until the pool takes it back,
// so being inactive and being returned are checked separately.
struct RangedTest : testing::GameTest {
    Template shotTemplate;
    BulletsPool* pool = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // The template's store owns the shot; the pool is given a plain pointer to its projectile
        // and copies from it.
        GameObject* shot = shotTemplate.store().Add(std::make_unique<GameObject>("Shot"));
        shot->AddComponent<Rigidbody>()->isKinematic = true;
        auto* box = shot->AddComponent<BoxCollider>();
        box->isTrigger = true;
        auto* p = shot->AddComponent<SCR_projectile>();
        p->myCollider = box;
        p->speed = 10;
        p->force = 4;
        shotTemplate.SetRoot(shot);
        GameObject* go = rt.CreateStagedObject("Pool");
        pool = go->AddComponent<BulletsPool>();
        pool->projectileTemplate = p;
        pool->preloadAmmount = 3;
        // The pool goes live last, because it fills its stock from the template and preload count
        // set above.
        rt.MakeLive({go});
    }
    // Builds a ranged hero that is fully configured before it goes live. The scale parameter
    // exists for the muzzle test, where the projectile offset must grow with the body.
    SCR_character* Shooter(Vector3 at, Vector3 scale = {1, 1, 1}) {
        GameObject* go = rt.CreateStagedObject("Shooter");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* anim = go->AddComponent<Animation>();
        // Each state lasts 0.6 s and plays once.
        for (const char* n : {"idle", "run", "hurt", "death", "roll", "a1", "a2", "a3", "a4"})
            anim->states.push_back({n, 0.6f, WrapMode::Once, 1});
        go->AddComponent<SCR_characterControl>();
        go->AddComponent<SCR_characterHealth>()->healthMax = 10;
        auto* c = go->AddComponent<SCR_character>();
        auto* r = go->AddComponent<SCR_characterRanged>();
        r->projectileOffset = {0, 1, 0.5f};
        r->shotDamage = 10;
        r->standing_shotTime = 0.05f;
        rt.MakeLive({go});
        return c;
    }
    // Makes a figure that can be hurt straight away, with 30 health. The tag decides which side it
    // is on when a shot meets it.
    SCR_character* Target(Vector3 at, const char* tag) {
        GameObject* go = rt.CreateStagedObject("Target");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* c = go->AddComponent<SCR_character>();
        c->acceleration = 1;
        go->AddComponent<SCR_characterHealth>()->healthMax = 30;
        rt.MakeLive({go});
        // Health is filled first, then the protection and flash that would make the figure refuse
        // a hit are cleared, so the first shot counts.
        c->GetComponent<SCR_characterHealth>()->StartUp(0);
        c->invulnerable = false;
        c->StopFlash();
        go->SetTag(tag);
        return c;
    }
    // Heading 0 flies along +z, 90 along +x and 180 along -z. The shot is placed before StartUp,
    // and its damage is always 5, which the health checks rely on.
    SCR_projectile* Fire(bool fromHero, Vector3 at, float headingDeg) {
        SCR_projectile* shot = pool->GetBullet();
        shot->transform()->SetPositionAndRotation(at,
                                                  Quaternion::AngleAxis(headingDeg, Vector3::up()));
        shot->StartUp(fromHero, 5);
        return shot;
    }
};

// The number in a shot's name is its place in the order of building, so number 1 coming out first
// shows the oldest goes first. The fourth request finds the stock of three empty and builds number
// 4, which then stays in the pool.
TEST_F(RangedTest, PoolPreloadsHandsOutOldestFirstAndGrowsWhenEmpty) {
    EXPECT_EQ(BulletsPool::Instance().get(), pool);
    EXPECT_EQ(pool->idleCount(), 3u);
    SCR_projectile* first = pool->GetBullet();
    EXPECT_EQ(first->gameObject()->name(), "Shot_totalSpawned1");
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_TRUE(first->enabled());
    pool->GetBullet();
    pool->GetBullet();
    SCR_projectile* extra = pool->GetBullet();
    EXPECT_EQ(extra->gameObject()->name(), "Shot_totalSpawned4");
    EXPECT_EQ(pool->inUseCount(), 4u);
    pool->DespawnAllBulletsInUse();
    EXPECT_EQ(pool->inUseCount(), 0u);
    EXPECT_EQ(pool->idleCount(), 4u);
    EXPECT_FALSE(first->enabled());
    // Returned shots are parked high above the play area as well as disabled.
    EXPECT_EQ(first->transform()->position(), (Vector3{0, 1000, 0}));
}

// Shots come back in another order than they went out: the ones still out keep the order they
// were handed out in, and the returned ones go out again oldest-returned first.
TEST_F(RangedTest, PoolKeepsItsOrdersAcrossOutOfOrderReturns) {
    std::vector<SCR_projectile*> out;
    // Six requests against a stock of three, so half of these are built on demand.
    for (int i = 0; i < 6; ++i) out.push_back(pool->GetBullet());
    // Leaves 0, 3 and 5 in use and the idle queue as 4, 1, 2. If the second return of 1 were
    // queued again, the idle count would be 4 and one shot could be handed out twice.
    for (int i : {4, 1, 2}) pool->DespawnBullet(out[static_cast<size_t>(i)]);
    pool->DespawnBullet(out[1]);  // twice: once is enough
    ASSERT_EQ(pool->inUseCount(), 3u);
    std::vector<SCR_projectile*> still;
    for (const auto& shot : pool->bulletsInUse()) still.push_back(shot.get());
    EXPECT_EQ(still, (std::vector<SCR_projectile*>{out[0], out[3], out[5]}));
    EXPECT_EQ(pool->idleCount(), 3u);
    EXPECT_EQ(pool->GetBullet(), out[4]);
    EXPECT_EQ(pool->GetBullet(), out[1]);
    // The queue holds just 2 at this point, so 3 joins behind it and the next two requests give 2,
    // then 3.
    pool->DespawnBullet(out[3]);
    EXPECT_EQ(pool->GetBullet(), out[2]);
    EXPECT_EQ(pool->GetBullet(), out[3]);
    EXPECT_EQ(pool->inUseCount(), 6u);
    EXPECT_EQ(pool->idleCount(), 0u);
}

TEST_F(RangedTest, ShotsFlyFlatHurtTheOtherSideAndStopAtObstacles) {
    SCR_character* enemy = Target({0, 0, 5}, "Enemy");
    SCR_projectile* shot = Fire(true, {0, 1, 0}, 0);
    shot->transform()->SetRotation(Quaternion::Euler(-30, 0, 0));  // tilted up: still flat
    Frames(6);
    EXPECT_NEAR(shot->transform()->position().y, 1, 1e-4f);
    // Six frames at speed 10 cover 1 unit. The tilt of 30 degrees keeps cos 30 of that along z,
    // about 0.866: the upward part is dropped and the rest is not stretched back to full speed.
    EXPECT_NEAR(shot->transform()->position().z, 6 * 10 / 60.f * Mathf::Cos(30 * Mathf::Deg2Rad),
                1e-3f);

    BoxCollider* enemyBox = enemy->GetComponent<BoxCollider>();
    // A figure that refuses the hit must not use up the shot, so the same shot can still hurt it
    // further down.
    enemy->invulnerable = true;
    shot->OnTriggerEnter(enemyBox);
    EXPECT_TRUE(shot->IsActive());  // refused: flies on
    enemy->invulnerable = false;
    shot->OnTriggerEnter(Target({1, 0, 5}, "Player")->GetComponent<BoxCollider>());
    EXPECT_TRUE(shot->IsActive());  // its own side is passed through
    shot->OnTriggerEnter(enemyBox);
    EXPECT_FALSE(shot->IsActive());
    EXPECT_FALSE(shot->myCollider->enabled()) << "a stopped shot hits nothing";
    // 30 less the 5 that Fire gives; the refused hit took nothing.
    EXPECT_EQ(enemy->GetComponent<SCR_characterHealth>()->health, 25);
    // The figure is pushed along the shot's flight, away from the shooter.
    EXPECT_GT(enemy->speed[0].z, 0);

    // A shot from the other side, to show that an obstacle stops it too. The layer marks the wall
    // as an obstacle; it has no character on it.
    SCR_projectile* second = Fire(false, {0, 1, 0}, 90);
    GameObject* wall = rt.CreateStagedObject("Wall");
    wall->SetLayer(SCR_projectile::kObstacleLayer);
    auto* wallBox = wall->AddComponent<BoxCollider>();
    rt.MakeLive({wall});
    second->OnTriggerEnter(wallBox);
    EXPECT_FALSE(second->IsActive());
    Frames(95);  // 1.5 s after the stop: back in the pool
    EXPECT_EQ(pool->inUseCount(), 0u);
}

// A shot that hurts a figure, one stopped by an obstacle and one spent in flight each leave an
// effect of their own: where it stopped, or on the floor below where it was spent.
TEST_F(RangedTest, EachSurfaceLeavesItsOwnImpactWhereTheShotStops) {
    Template figureFx, wallFx, floorFx;
    // The three effects are empty objects told apart by name alone, which is how their copies are
    // found later.
    for (auto [t, name] : {std::pair{&figureFx, "OnFigure"}, std::pair{&wallFx, "OnWall"},
                           std::pair{&floorFx, "OnFloor"}})
        t->SetRoot(t->store().Add(std::make_unique<GameObject>(name)));
    // Gives a shot its three effects after it has started but before it can stop, since the effect
    // is made at the moment it stops.
    auto arm = [&](SCR_projectile* shot) {
        shot->characterImpactObj = figureFx.root();
        shot->impactEffectObj = wallFx.root();
        shot->floorImpactObj = floorFx.root();
        return shot;
    };
    SCR_character* enemy = Target({0, 0, 5}, "Enemy");
    Frames(1);
    // Hit in the same frame as it was fired, so it stops exactly where it was placed. One frame of
    // flight would move it about 0.17 units and miss the tolerance below.
    SCR_projectile* hit = arm(Fire(true, {0, 1, 4.5f}, 0));
    hit->OnTriggerEnter(enemy->GetComponent<BoxCollider>());
    EXPECT_FALSE(hit->IsActive());
    GameObject* wall = rt.CreateStagedObject("Wall");
    wall->SetLayer(SCR_projectile::kObstacleLayer);
    auto* wallBox = wall->AddComponent<BoxCollider>();
    rt.MakeLive({wall});
    arm(Fire(false, {3, 1, 0}, 90))->OnTriggerEnter(wallBox);
    // Fired backwards from off to the side, away from the figure and the wall, so it runs out its
    // life without meeting either.
    SCR_projectile* spent = arm(Fire(true, {-3, 1.2f, 0}, 180));
    Frames(1);
    struct Case {
        const char* effect;
        Vector3 at;
    } cases[] = {{"OnFigure", {0, 1, 4.5f}}, {"OnWall", {3, 1, 0}}};
    for (const Case& c : cases) {
        GameObject* fx = rt.Find(std::string(c.effect) + "(Clone)");
        ASSERT_TRUE(fx) << c.effect;
        EXPECT_LT(Vector3::Distance(fx->transform()->position(), c.at), 1e-3f) << c.effect;
    }
    EXPECT_FALSE(rt.Find("OnFloor(Clone)")) << "nothing on the floor while the third flies";
    // With the frame above this is 126 frames, 2.1 s, just past the two seconds a shot may fly.
    Frames(125);
    GameObject* floor = rt.Find("OnFloor(Clone)");
    ASSERT_TRUE(floor);
    EXPECT_FALSE(spent->IsActive());
    // The shot flew at height 1.2, so an effect at height 0 was dropped to the floor and not left
    // where the shot ended.
    EXPECT_NEAR(floor->transform()->position().y, 0, 1e-4f);
}

TEST_F(RangedTest, UnusedShotReturnsAfterTwoSeconds) {
    Fire(true, {0, 1, 0}, 0);
    // 115 frames are about 1.92 s and ten more make 2.08 s, which brackets the two-second limit
    // from both sides.
    Frames(115);
    EXPECT_EQ(pool->inUseCount(), 1u);
    Frames(10);
    EXPECT_EQ(pool->inUseCount(), 0u);
}

// At an interval of 0.1 s a shot leaves every six frames, so the frame counts below each cover two
// shots. A request made with four shots left is dropped, while one made with two left is kept and
// starts a new burst when this one ends.
TEST_F(RangedTest, BurstFiresItsShotsAndTakesTheNextRequestForTheLastTwo) {
    SCR_character* c = Shooter({0, 0, 0});
    auto* ranged = c->GetComponent<SCR_characterRanged>();
    ranged->rapidFireOn = true;
    ranged->rapidFireLimit = 5;
    ranged->rapidFireInterval = 0.1f;
    ranged->shotDamage = 10;
    c->powerBoost = 25;
    c->AttackStart();
    Frames(1);
    EXPECT_EQ(ranged->attackAnimSlot, AnimSlot::Attack2);
    EXPECT_EQ(ranged->shotsLeftInBurst(), 4);  // the first shot left at once
    ASSERT_EQ(pool->inUseCount(), 1u);
    // A boost of 25 percent makes 12.5, and the damage is cut to a whole 12.
    EXPECT_EQ(pool->bulletsInUse().front()->shotDamage(), 12);  // 10 and a quarter
    c->AttackStart();                                           // too early: dropped
    Frames(12);                                                 // two more shots
    EXPECT_EQ(ranged->shotsLeftInBurst(), 2);
    c->AttackStart();  // accepted now
    // Two intervals and a frame: the fourth and fifth shots leave, then the new burst sends its
    // first, so four remain again.
    Frames(13);
    EXPECT_EQ(ranged->shotsLeftInBurst(), 4);  // the next burst began after the fifth shot
    EXPECT_TRUE(c->attacking);
    c->AttackCancel();
    size_t fired = pool->inUseCount();
    // Half a second is time for the rest of the burst if it were still running. The oldest shot is
    // still under two seconds old, so none returns to the pool and hides a new one in the count.
    Frames(30);
    EXPECT_EQ(pool->inUseCount(), fired);  // a cancelled burst fires no more
}

// The offset of 1 up and 0.5 forward doubles with the body, which puts the muzzle at height 2 and
// z 1. A target almost at the hero's feet is ignored and the shot goes the way the hero faces.
TEST_F(RangedTest, MuzzleScalesWithTheBodyAndFarTargetsAreAimedAtLevel) {
    SCR_character* c = Shooter({0, 0, 0}, {2, 2, 2});
    auto* ranged = c->GetComponent<SCR_characterRanged>();
    c->rotTarget = Quaternion::identity();  // facing +z
    struct Case {
        Vector3 aimAt;
        Vector3 flight;
    } cases[] = {{{0.3f, 0, 0.2f}, {0, 0, 1}}, {{10, 0, 11}, {0.707107f, 0, 0.707107f}}};
    for (const Case& k : cases) {
        c->attackPoint = k.aimAt;
        ranged->CreateProjectile();
        ASSERT_EQ(pool->inUseCount(), 1u);
        SCR_projectile* shot = pool->bulletsInUse().front().get();
        Vector3 p = shot->transform()->position();
        EXPECT_NEAR(p.y, 2, 1e-4f);
        EXPECT_NEAR(p.z, 1, 1e-4f);
        Vector3 f = shot->transform()->forward();
        EXPECT_NEAR(f.x, k.flight.x, 1e-3f);
        EXPECT_NEAR(f.z, k.flight.z, 1e-3f);
        // Emptied after each case so that the front of the in-use list is the next case's own
        // shot.
        pool->DespawnAllBulletsInUse();
    }
}

}  // namespace
}  // namespace bladebolt
