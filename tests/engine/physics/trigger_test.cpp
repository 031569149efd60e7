/*
 * Checks the enter, stay and exit events of trigger colliders: who is told, in which step, and
 * what happens when a collider is moved, switched off, destroyed or re-parented. The tests change
 * transforms or flags, run fixed steps and compare the text lines that a TriggerLog on an object
 * has gathered, such as "enter:mover". The world remembers overlapping pairs from step to step,
 * which tells a first meeting from a lasting one. triggerPairCount() shows how many it holds, and
 * it has to fall back to zero once a pair has ended.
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
using testing::TriggerLog;
using Lines = std::vector<std::string>;

// A trigger volume and a kinematic body that starts outside it.
struct Scene {
    // Has to stay the first member: initialisers run in order of declaration, and those below
    // create their objects in it, each log after the object it sits on.
    Runtime rt;
    GameObject* zone = MakeBox(rt, "zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    GameObject* mover = MakeBox(rt, "mover", {5, 0, 0}, {1, 1, 1}, Body::Kinematic);
    TriggerLog* zoneLog = zone->AddComponent<TriggerLog>();
    TriggerLog* moverLog = mover->AddComponent<TriggerLog>();
    // At x 0.5 the mover spans 0 to 1, within the zone's -1 to 1.
    void Enter() { mover->transform()->SetPosition({0.5f, 0, 0}); }
};

TEST(Triggers, EnterOnceStayEachStepExitWhenLeaving) {
    Scene s;
    StepFixed(s.rt);
    EXPECT_TRUE(s.zoneLog->lines.empty());
    s.Enter();
    // A pair gives each side one event a step: enter in the first, stay in the two after it.
    StepFixed(s.rt, 3);
    EXPECT_EQ(s.zoneLog->lines, (Lines{"enter:mover", "stay:mover", "stay:mover"}));
    EXPECT_EQ(s.moverLog->lines, (Lines{"enter:zone", "stay:zone", "stay:zone"}));
    // The first step after leaving gives the exit; the second must add nothing, because the pair
    // has been forgotten by then.
    s.mover->transform()->SetPosition({5, 0, 0});
    StepFixed(s.rt, 2);
    EXPECT_EQ(s.zoneLog->lines.back(), "exit:mover");
    EXPECT_EQ(s.zoneLog->Count("exit:mover"), 1);
    EXPECT_EQ(s.moverLog->lines.back(), "exit:zone");
    EXPECT_EQ(PhysicsWorld::Current()->triggerPairCount(), 0);
}

// Unlike a collider that moves out, one that goes away while overlapping ends its pair with no
// exit event. A handler that keeps count of who is inside therefore cannot rely on exits alone.
TEST(Triggers, GoneCollidersStopWithoutExit) {
    enum class How { Deactivate, DisableCollider, Destroy, DeactivateParent };
    for (How how : {How::Deactivate, How::DisableCollider, How::Destroy, How::DeactivateParent}) {
        Scene s;
        GameObject* parent = s.rt.CreateObject("parent");
        s.mover->transform()->SetParent(parent->transform());
        s.Enter();
        StepFixed(s.rt);
        ASSERT_EQ(s.zoneLog->lines, (Lines{"enter:mover"}));
        switch (how) {
            case How::Deactivate:
                s.mover->SetActive(false);
                break;
            case How::DisableCollider:
                s.mover->GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case How::Destroy:
                s.rt.Destroy(s.mover);
                break;
            case How::DeactivateParent:
                parent->SetActive(false);
                break;
        }
        StepFixed(s.rt, 3);
        // A deferred destroy still overlaps in the frame it was asked for.
        const Lines expect =
            how == How::Destroy ? Lines{"enter:mover", "stay:mover"} : Lines{"enter:mover"};
        EXPECT_EQ(s.zoneLog->lines, expect) << static_cast<int>(how);
        // The pair is dropped even though no event told of its end.
        EXPECT_EQ(PhysicsWorld::Current()->triggerPairCount(), 0);
    }
}

// Pooled objects go off and on many times, often overlapping the whole time, and may be moved
// while off: each comeback is a fresh enter, each going off is silent.
TEST(Triggers, CollidersTurnedOffAndOnAgainEnterAfresh) {
    enum class How { Deactivate, DisableCollider, DeactivateParent };
    for (How how : {How::Deactivate, How::DisableCollider, How::DeactivateParent}) {
        Scene s;
        GameObject* parent = s.rt.CreateObject("parent");
        s.mover->transform()->SetParent(parent->transform());
        auto turn = [&](bool on) {
            if (how == How::Deactivate) s.mover->SetActive(on);
            if (how == How::DisableCollider) s.mover->GetComponent<BoxCollider>()->SetEnabled(on);
            if (how == How::DeactivateParent) parent->SetActive(on);
        };
        s.Enter();
        StepFixed(s.rt);
        for (int cycle = 0; cycle < 3; ++cycle) {
            turn(false);
            StepFixed(s.rt, 2);
            // Just the zone is left: a switched-off collider is out of the world, not merely
            // skipped.
            EXPECT_EQ(PhysicsWorld::Current()->colliderCount(), 1);
            turn(true);
            StepFixed(s.rt);
        }
        // One enter from before the loop and one for each of the three cycles. Only one step
        // follows each return, so no stay is logged.
        EXPECT_EQ(s.zoneLog->lines, (Lines(4, "enter:mover"))) << static_cast<int>(how);
        // Moved out while off: back on, it is where it is now and nothing enters or exits.
        turn(false);
        s.mover->transform()->SetPosition({5, 0, 0});
        // No step runs between off and on, so the switching itself has to drop the old pair. If
        // the pair lived on, the next step would find the two apart and report an exit.
        turn(true);
        StepFixed(s.rt, 2);
        EXPECT_EQ(s.zoneLog->lines.size(), 4u);
        EXPECT_EQ(PhysicsWorld::Current()->triggerPairCount(), 0);
        // And moved in while off: one enter once it is back.
        turn(false);
        s.Enter();
        StepFixed(s.rt);
        turn(true);
        StepFixed(s.rt, 2);
        // The four enters from before and this new one; the second of the two steps adds the stay.
        Lines expect(5, "enter:mover");
        expect.push_back("stay:mover");
        EXPECT_EQ(s.zoneLog->lines, expect) << static_cast<int>(how);
    }
}

TEST(Triggers, NeedABodyOnOneSide) {
    Runtime rt;
    GameObject* zone = MakeBox(rt, "zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    GameObject* prop = MakeBox(rt, "prop", {0.5f, 0, 0});
    auto* log = zone->AddComponent<TriggerLog>();
    StepFixed(rt, 2);
    EXPECT_TRUE(log->lines.empty());
    // The prop gets its body while already inside the zone and without moving, and the overlap
    // that was ignored until now starts as an enter.
    prop->AddComponent<Rigidbody>()->isKinematic = true;
    StepFixed(rt);
    EXPECT_EQ(log->lines, (Lines{"enter:prop"}));
}

TEST(Triggers, HurtboxChildReportsToTheBodyObject) {
    Runtime rt;
    GameObject* enemy = MakeBox(rt, "enemy", {0, 0, 0}, {1, 2, 1}, Body::Kinematic);
    // The hurtbox has no Rigidbody of its own, so it belongs to the one on its parent, which is
    // also what lets it meet the shot, as the shot has none.
    GameObject* hurtbox = MakeBox(rt, "hurtbox", {0, 0, 0}, {1.5f, 2, 1.5f}, Body::None, true);
    hurtbox->transform()->SetParent(enemy->transform());
    auto* enemyLog = enemy->AddComponent<TriggerLog>();
    auto* hurtLog = hurtbox->AddComponent<TriggerLog>();
    GameObject* shot = MakeBox(rt, "shot", {10, 0, 0}, {0.2f, 0.2f, 0.2f}, Body::None, true);
    auto* shotLog = shot->AddComponent<TriggerLog>();
    StepFixed(rt, 2);
    EXPECT_TRUE(enemyLog->lines.empty()) << "a body's own colliders never meet";

    // The enemy walks onto the shot: the hurtbox moves with it.
    enemy->transform()->SetPosition({10.6f, 0, 0});
    StepFixed(rt);
    // The hurtbox now spans x 9.85 to 11.35 and overlaps the shot, while the enemy's own box only
    // comes up to the shot's edge at 10.1. The one meeting is told to the hurtbox and to the
    // body's object, but the shot hears the name of the collider it met, not of the body.
    EXPECT_EQ(hurtLog->lines, (Lines{"enter:shot"}));
    EXPECT_EQ(enemyLog->lines, (Lines{"enter:shot"}));
    EXPECT_EQ(shotLog->lines, (Lines{"enter:hurtbox"}));
    EXPECT_EQ(hurtbox->GetComponent<BoxCollider>()->attachedRigidbody(),
              enemy->GetComponent<Rigidbody>());
}

TEST(Triggers, FollowBodiesThroughReparentingHigherUp) {
    Runtime rt;
    GameObject* body = MakeBox(rt, "body", {0, 0, 0}, {1, 1, 1}, Body::Kinematic);
    GameObject* pivot = rt.CreateObject("pivot");
    GameObject* sensor = MakeBox(rt, "sensor", {20, 0, 0}, {1, 1, 1}, Body::None, true);
    sensor->transform()->SetParent(pivot->transform());
    // The crate and the sensor overlap from the start, but with no body on either side the first
    // step logs nothing.
    MakeBox(rt, "crate", {20, 0, 0});
    auto* bodyLog = body->AddComponent<TriggerLog>();
    StepFixed(rt);
    EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Only the pivot is re-parented; the sensor below it now belongs to the body.
    pivot->transform()->SetParent(body->transform());
    // The sensor's direct parent is still the pivot, so a body looked up in the first step would
    // be out of date here; a change higher up has to renew it.
    StepFixed(rt);
    EXPECT_EQ(bodyLog->lines, (Lines{"enter:crate"}));
}

// Handlers that tear things down mid-dispatch: later events of the step are skipped safely.
class DestroyOnEnter : public Component {
    BB_COMPONENT(DestroyOnEnter)
  public:
    DestroyOnEnter() = default;
    // Only the base part is copied, so a copy starts with calls at 0 from the member initialiser.
    DestroyOnEnter(const DestroyOnEnter& o) : Component(o) {}
    void OnTriggerEnter(Collider* other) override {
        ++calls;
        other->gameObject()->SetActive(false);
        // This destroys the object the handler is running on, so it comes last and no member is
        // used after it.
        Runtime::Current()->DestroyImmediate(gameObject());
    }
    int calls = 0;
};

TEST(Triggers, HandlersMayDestroyAndDeactivate) {
    Runtime rt;
    std::vector<GameObject*> shots;
    for (int i = 0; i < 4; ++i)
        shots.push_back(
            MakeBox(rt, "shot" + std::to_string(i), {0.1f * i, 0, 0}, {1, 1, 1}, Body::Kinematic));
    GameObject* mine = MakeBox(rt, "mine", {0, 0, 0}, {1, 1, 1}, Body::None, true);
    mine->AddComponent<DestroyOnEnter>();
    StepFixed(rt, 3);
    int inactive = 0;
    for (GameObject* s : shots) inactive += !s->activeSelf();
    // All four shots overlap the mine, so the step has four enters to give. The first call
    // switches off one shot and destroys the mine, and the other three have to be dropped. Of five
    // colliders, three shots remain.
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(PhysicsWorld::Current()->colliderCount(), 3);
    EXPECT_EQ(PhysicsWorld::Current()->triggerPairCount(), 0);
}

TEST(Triggers, TurningSolidIntoTriggerStopsBlocking) {
    Runtime rt;
    GameObject* door = MakeBox(rt, "door", {0, 0, 5}, {4, 4, 1});
    GameObject* walker = MakeBox(rt, "walker", {0, 0, 5.9f}, {1, 1, 1}, Body::Dynamic);
    auto* doorLog = door->AddComponent<TriggerLog>();
    StepFixed(rt);
    // The door ends at z 5.5 and the walker starts at 5.4, so it is pushed 0.1, to about 6.
    EXPECT_GT(walker->transform()->position().z, 5.99f) << "pushed out of the solid door";
    EXPECT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}));

    door->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Rays at x 1.5 pass beside the walker and can meet only the door, which stops counting as
    // soon as the flag is set, with no step between.
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}));
    walker->transform()->SetPosition({0, 0, 5.2f});
    StepFixed(rt, 2);
    EXPECT_NEAR(walker->transform()->position().z, 5.2f, 1e-5f);
    // The earlier solid contact left no line, so the overlap begins with an enter once the door is
    // a trigger.
    EXPECT_EQ(doorLog->lines, (Lines{"enter:walker", "stay:walker"}));
}

}  // namespace
}  // namespace engine
