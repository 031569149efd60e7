// Pick-ups: the blink-in, collection, removal, and the spawner's markers and limit.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_collectableSpawner.h"
#include "game/enemies/SCR_enemySpawner.h"

using namespace engine;

namespace bladebolt {
namespace {

struct CollectableTest : testing::GameTest {
    // Stores of their own for the pick-up and the sound object. Tests make live copies from the
    // roots, and the roots themselves stay out of the scene.
    Template kind, sound;
    void SetUp() override {
        GameTest::SetUp();
        GameObject* s = sound.store().Add(std::make_unique<GameObject>("Sound"));
        auto* snd = s->AddComponent<SCR_sound>();
        snd->audioSrc = s->AddComponent<AudioSource>();
        sound.SetRoot(s);
        // The shared sound object has to be set before anything is collected, because a pick-up
        // with a collect sound plays through it.
        SCR_main::soundObj() = snd;
        GameObject* go = kind.store().Add(std::make_unique<GameObject>("Gem"));
        go->SetTag("Collectable");
        go->AddComponent<MeshRenderer>();
        auto* c = go->AddComponent<SCR_collectable>();
        c->yOffset = 0.5f;
        c->collectPoints = true;
        c->points = 25;
        kind.SetRoot(go);
    }
    SCR_collectableSpawner* Spawner(int markers, int limit, bool on = true) {
        std::vector<GameObject*> roots;
        for (int i = 0; i < markers; ++i) {
            GameObject* m = rt.CreateStagedObject("Marker");
            m->SetTag("SpawnPointCollectable");
            // Markers stand 3 apart along x, so the x of a pick-up is enough to tell which marker
            // it came from.
            m->transform()->SetPosition({static_cast<float>(3 * i), 0, 2});
            roots.push_back(m);
        }
        GameObject* go = rt.CreateStagedObject("Collectables");
        auto* s = go->AddComponent<SCR_collectableSpawner>();
        s->collectablesOn = on;
        s->collectableObjects.emplace_back(kind.root());
        // One chance for each entry of collectableObjects, in the same order. With a single entry
        // at 1 the gem is the only possible choice.
        s->collectableSpawnChance = {1};
        s->collectableInterval = 0.1f;
        s->collectableLimit = limit;
        roots.push_back(go);
        rt.MakeLive(roots);
        return s;
    }
    std::vector<SCR_collectable*> PickUps() const {
        std::vector<SCR_collectable*> out;
        rt.FindObjectsOfType(out);
        return out;
    }
};

TEST_F(CollectableTest, BlinksInForTwentyFramesBeforeItCanBeCollected) {
    GameObject* go = rt.Instantiate(*kind.root(), {1, 0, 1}, Quaternion::identity());
    auto* c = go->GetComponent<SCR_collectable>();
    auto* r = go->GetComponent<MeshRenderer>();
    c->StartUp(0);
    // StartUp() lifts the pick-up from the ground by its yOffset of 0.5 and hides it at once, as
    // the first step of the blink.
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.5f);
    EXPECT_FALSE(r->enabled());
    int frames = 0;
    // The cap of 50 ends the loop if the pick-up never becomes active; the count below then fails
    // instead of the test hanging.
    while (!c->isActive && frames < 50) {
        rt.Step(1 / 60.f);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_TRUE(r->enabled());
}

TEST_F(CollectableTest, PointsNeedACollectSoundAndThePickUpGoesAfterASecondAndAHalf) {
    for (bool withSound : {false, true}) {
        SCR_main::score() = 0;
        GameObject* go = rt.Instantiate(*kind.root(), {1, 0, 1}, Quaternion::identity());
        auto* c = go->GetComponent<SCR_collectable>();
        if (withSound)
            c->collectSound = AudioClip::FromSamples("ding", 8000, 1, std::vector<int16_t>(80));
        c->StartUp(0);
        // Lets the blink-in of twenty frames run out, so the pick-up is active when it is
        // collected.
        Frames(20);
        // No spawner made this one, so it is counted by hand; Collect() takes it off again.
        SCR_collectableSpawner::collectableTotal() = 1;
        c->Collect();
        EXPECT_FALSE(c->isActive);
        EXPECT_TRUE(c->hidden());
        EXPECT_EQ(SCR_collectableSpawner::collectableTotal(), 0);
        // The points are tied to the collect sound: without a clip the pick-up goes but the score
        // stays at 0.
        EXPECT_EQ(SCR_main::score(), withSound ? 25 : 0);
        // The reference turns false when the object is destroyed, so the test can go on asking
        // after the object is gone.
        Ref<GameObject> body = go;
        // A second and a half is 90 frames at 60 a second. The hidden object must still be there
        // after 85 and be gone after 95.
        Frames(85);
        EXPECT_TRUE(body);
        Frames(10);
        EXPECT_FALSE(body);
    }
}

TEST_F(CollectableTest, SpawnerUsesFreeMarkersUpToItsLimitWhileEnemiesSpawn) {
    SCR_collectableSpawner* s = Spawner(2, 2);
    EXPECT_EQ(s->spawnPlaces().size(), 2u);
    Frames(30);
    EXPECT_TRUE(PickUps().empty());  // nothing before spawning is on
    SCR_enemySpawner::spawnOn() = true;
    Frames(60);
    std::vector<SCR_collectable*> present = PickUps();
    ASSERT_EQ(present.size(), 2u);
    // Two pick-ups on two markers: the second must have skipped the marker already in use.
    EXPECT_NE(present[0]->transform()->position().x, present[1]->transform()->position().x);
    Frames(20);  // done blinking
    SCR_collectable* taken = present[0];
    // Taken before Collect(), as the place is compared later with those of the new pick-ups.
    float freed = taken->transform()->position().x;
    taken->Collect();
    // Long enough for the spawner to fill the freed marker, but too short for the collected object
    // to be removed. It is still found in the scene, so the loop below has to leave it out.
    Frames(20);
    int newOnFreed = 0;
    for (SCR_collectable* c : PickUps())
        if (c != taken && c->transform()->position().x == freed) ++newOnFreed;
    EXPECT_EQ(newOnFreed, 1);
    // The collection took the count to 1 and the replacement brought it back to the limit of 2.
    EXPECT_EQ(SCR_collectableSpawner::collectableTotal(), 2);
}

TEST_F(CollectableTest, SwitchedOffSpawnerLeavesItsMarkers) {
    Spawner(2, 2, false);
    // Enemy spawning is on, so the spawner's own switch is the only thing holding the pick-ups
    // back.
    SCR_enemySpawner::spawnOn() = true;
    Frames(60);
    EXPECT_TRUE(PickUps().empty());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("SpawnPointCollectable").size(), 2u);
}

}  // namespace
}  // namespace bladebolt
