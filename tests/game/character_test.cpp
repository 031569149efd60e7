/*
 * Checks a fighter's heading, damage and healing at rest, with no frames stepped. Make() builds a
 * live hero or enemy, the test sets the state it needs, and the call under test changes it at
 * once. Damage() returns the character it hit, or null when the hit was refused, so tests can tell
 * a refusal from a hit without looking at the health. Headings are kept twice, as the direction
 * aimed at and as the rotation the body turns to, and the two setters differ in whether they touch
 * the second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameTestSupport.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameTest;

struct CharacterTest : GameTest {
    // A bare fighter: the hero carries a player control, an enemy an AI.
    SCR_character* Make(bool hero, int healthMax = 10) {
        GameObject* go = rt.CreateStagedObject(hero ? "Hero" : "Enemy");
        if (hero)
            go->AddComponent<SCR_characterControl>();
        else
            go->AddComponent<SCR_enemyAI>();
        auto* health = go->AddComponent<SCR_characterHealth>();
        health->healthMax = healthMax;
        auto* c = go->AddComponent<SCR_character>();
        go->AddComponent<SCR_characterMelee>();
        // Goes live only once every component is on the object, so each can find the others as it
        // starts.
        rt.MakeLive({go});
        if (!hero) health->StartUp(0);  // the spawner's job for enemies
        return c;
    }
    static SCR_characterHealth* HealthOf(SCR_character* c) {
        return c->GetComponent<SCR_characterHealth>();
    }
};

// Directions come out of sines and cosines, where a component meant to be 0 is often a tiny number
// instead, so exact comparison would fail.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CharacterTest, HeroEntersFacingTheCamera) {
    SCR_character* hero = Make(true);
    EXPECT_NEAR(hero->rotAngle, 180, 1e-3f);
    ExpectNear(hero->dir, {0, 0, -1});
    ExpectNear(hero->transform()->forward(), {0, 0, -1});
    EXPECT_TRUE(hero->melee);
    EXPECT_FALSE(hero->invulnerable);
}

TEST_F(CharacterTest, HeadingsAreCompassDegrees) {
    SCR_character* c = Make(true);
    // Degrees run clockwise seen from above, with 0 along +z and 90 along +x, so the direction is
    // (sin, 0, cos) of the heading. A heading of -90 is kept as given and not turned into 270.
    struct Case {
        float heading;
        Vector3 dir;
    } headings[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {-90, {-1, 0, 0}}};
    for (const Case& h : headings) {
        c->SetRotAngleEx(h.heading);
        EXPECT_FLOAT_EQ(c->rotAngle, h.heading);
        ExpectNear(c->dir, h.dir);
        ExpectNear(c->rotTarget * Vector3::forward(), h.dir);
    }

    // Moves the character off the origin so that aiming must use the offset to the point. From (1,
    // 0, 1) the point (3, 0, 3) lies at (2, 0, 2), which is 45 degrees and has length 1 once
    // normalised; (4, 0, 1) gives 90 degrees, not the 76 or so it would have from the origin.
    c->transform()->SetPosition({1, 0, 1});
    struct Aim {
        Vector3 point;
        float heading;
        Vector3 dir;
    } aims[] = {{{1, 0, 6}, 0, {0, 0, 1}},
                {{4, 0, 1}, 90, {1, 0, 0}},
                {{3, 0, 3}, 45, {0.70711f, 0, 0.70711f}}};
    for (const Aim& a : aims) {
        Quaternion before = c->rotTarget;
        c->SetRotAngle(a.point);
        EXPECT_NEAR(c->rotAngle, a.heading, 1e-3f);
        ExpectNear(c->dir, a.dir);
        EXPECT_EQ(c->rotTarget, before);  // aiming alone does not turn the body
    }
}

TEST_F(CharacterTest, DamageRefusedWhileProtectedOrDead) {
    // Only the fast part of a roll protects: once it slows, hits land again. A refused hit must
    // leave the health as it was.
    struct Case {
        const char* what;
        std::function<void(SCR_character*)> prepare;
        bool lands;
    } cases[] = {
        {"free", [](SCR_character*) {}, true},
        {"fast roll", [](SCR_character* c) { c->rolling = RollPhase::Fast; }, false},
        {"slowing roll", [](SCR_character* c) { c->rolling = RollPhase::Slowing; }, true},
        {"invulnerable", [](SCR_character* c) { c->invulnerable = true; }, false},
        {"dead", [](SCR_character* c) { c->stunned = Stun::Dead; }, false},
        {"no health", [](SCR_character* c) { HealthOf(c)->health = 0; }, false},
    };
    for (const Case& k : cases) {
        // A new hero for each case keeps one state from leaking into the next. An enemy would not
        // do, since it is invulnerable right after its spawn.
        SCR_character* c = Make(true);
        k.prepare(c);
        // Read after the preparation, because the last case sets the health to 0 and has to be
        // compared with that.
        int before = HealthOf(c)->health;
        SCR_character* hit = HealthOf(c)->Damage(3);
        EXPECT_EQ(hit != nullptr, k.lands) << k.what;
        EXPECT_EQ(HealthOf(c)->health, k.lands ? before - 3 : before) << k.what;
    }
}

TEST_F(CharacterTest, LethalHitsStopAtZeroAndKillOnce) {
    // One hit takes exactly the 4 points of health and the other 5 more than there are. Both must
    // end at 0 and not below, and the dead character refuses the next hit.
    for (int damage : {4, 9}) {
        SCR_character* c = Make(true, 4);
        EXPECT_EQ(HealthOf(c)->Damage(damage), c);
        EXPECT_EQ(HealthOf(c)->health, 0);
        EXPECT_EQ(c->stunned, Stun::Dead);
        EXPECT_EQ(HealthOf(c)->Damage(1), nullptr);
    }
}

TEST_F(CharacterTest, NonLethalHitStunsEnemiesButNotTheHero) {
    SCR_character* hero = Make(true);
    SCR_character* enemy = Make(false);
    EXPECT_TRUE(enemy->invulnerable);  // still blinking in after its spawn
    EXPECT_EQ(HealthOf(enemy)->Damage(2), nullptr);
    // Lifts the spawn protection by hand instead of waiting for the blinking to end.
    enemy->invulnerable = false;
    for (SCR_character* c : {hero, enemy}) {
        // Gives both a target velocity and a running attack, since the hit has to cancel these for
        // hero and enemy alike. The stun is the only difference between them.
        c->speed[1] = {3, 0, 0};
        c->attacking = true;
        ASSERT_EQ(HealthOf(c)->Damage(2), c);
        EXPECT_FALSE(c->attacking);
        EXPECT_EQ(c->speed[1], Vector3::zero());
    }
    EXPECT_EQ(hero->stunned, Stun::Free);
    EXPECT_EQ(enemy->stunned, Stun::Hit);
}

TEST_F(CharacterTest, AddHealthCapsAtFull) {
    SCR_character* c = Make(true, 10);
    HealthOf(c)->Damage(6);
    // The hit left 4 of 10, so adding 100 would give 104 without the cap.
    HealthOf(c)->AddHealth(100);
    EXPECT_EQ(HealthOf(c)->health, 10);
}

}  // namespace
}  // namespace bladebolt
