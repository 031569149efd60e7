/*
 * Drives a Runtime frame by frame and checks when lifecycle callbacks run, when objects appear and
 * vanish, what clones and reparented transforms keep, and what the frame profile records. Staged
 * objects receive no callbacks until MakeLive, which lets a test set fields and parents first.
 * Destroy and LoadScene only queue their work and Step carries it out at the end of the frame, so
 * several tests look both before and after a Step. The order of callbacks is read from a journal
 * that the probes of one test share.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records every lifecycle call into a shared journal.
class Probe : public Behaviour {
    BB_COMPONENT(Probe)
  public:
    // Not owned, and it must outlive the probe. While it is null, Note does nothing, so a probe
    // can also be used without a journal.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override {
        Note("Awake");
        // The search happens inside Awake, so the answer tells which objects existed at that
        // moment. It is skipped when no name was set.
        if (findOnAwake.size()) found = GameObject::Find(findOnAwake) != nullptr;
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::string findOnAwake;
    bool found = false;
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the runtime, whose teardown still reports
    Runtime rt;
    // The object is staged, so journal and tag are in place before Awake can run. The caller has
    // to pass it to MakeLive, directly or through its parent, before any callback arrives.
    Probe* Make(const std::string& name, GameObject** out = nullptr) {
        GameObject* go = rt.CreateStagedObject(name);
        auto* p = go->AddComponent<Probe>();
        p->journal = &log;
        p->tag = name;
        if (out) *out = go;
        return p;
    }
};

TEST_F(LifecycleTest, CreationRunsBeforeEnableBeforeFirstFrame) {
    GameObject* go;
    Make("a", &go);
    rt.MakeLive({go});
    // MakeLive itself runs Awake and OnEnable; Start waits for the first Step and comes just
    // before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    rt.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                             "a:LateUpdate"}));
}

TEST_F(LifecycleTest, SceneObjectsAllExistBeforeAnyCreationHandler) {
    GameObject *a, *b;
    Probe* pa = Make("a", &a);
    pa->findOnAwake = "b";  // b comes later in the file
    rt.MakeCurrent();       // a look-up by name searches the running scene
    Make("b", &b);
    // Both go live in one call. The first probe's Awake must already find "b", whose own Awake has
    // not run yet.
    rt.MakeLive({a, b});
    EXPECT_TRUE(pa->found);
    EXPECT_EQ(log[0], "a:Awake");
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* go;
    Make("a", &go);
    rt.MakeLive({go});
    Ref<GameObject> ref(go);
    rt.Destroy(go);
    EXPECT_TRUE(ref);  // still exists and can be found until the frame ends
    EXPECT_EQ(rt.Find("a"), go);
    // The end of this frame carries out the destruction: the reference turns false and the name
    // can no longer be found.
    rt.Step(1 / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.Find("a"), nullptr);
    EXPECT_EQ(log.back(), "a:OnDestroy");
}

// Many objects going in one frame, some with children: the rest keep their creation order, new
// ones come last, and later destructions still find their objects.
TEST_F(LifecycleTest, DestroyingManyKeepsTheOthersInCreationOrder) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(rt.CreateObject("o" + std::to_string(i)));
    GameObject* child = rt.CreateObject("child");
    // The child is never destroyed by name; it has to go together with o1.
    child->transform()->SetParent(made[1]->transform());
    rt.Destroy(made[1]);
    rt.Destroy(made[4]);
    rt.Step(1 / 60.f);
    GameObject* late = rt.CreateObject("late");
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* o : rt.objects().all()) out.push_back(o->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"o0", "o2", "o3", "o5", "late"}));
    EXPECT_EQ(rt.objects().size(), 5u);
    // After the first removal o5 stands fourth in the list instead of sixth. A position remembered
    // from its creation would now remove the wrong object.
    rt.Destroy(made[5]);
    rt.Destroy(made[0]);
    rt.Step(1 / 60.f);
    EXPECT_EQ(names(), (std::vector<std::string>{"o2", "o3", "late"}));
    EXPECT_EQ(rt.Find("late"), late);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime) {
    GameObject* go = rt.CreateObject("x");
    Ref<GameObject> ref(go);
    rt.Destroy(go, 0.5f);
    // 25 frames make about 0.42 s, short of the 0.5 s delay; the 10 that follow bring it to about
    // 0.58 s.
    for (int i = 0; i < 25; ++i) rt.Step(1 / 60.f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledComponentStillAwakesButStartsWhenEnabled) {
    GameObject* go;
    Probe* p = Make("a", &go);
    p->SetEnabled(false);
    rt.MakeLive({go});
    rt.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    // Awake already ran while the component was disabled and must not run again; only OnEnable and
    // the first Start were still owed.
    p->SetEnabled(true);
    rt.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                             "a:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndChildrenFollowParent) {
    GameObject *parent, *child;
    Make("p", &parent);
    Make("c", &child);
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // Only the parent is passed; the child is reached through the hierarchy. As the parent is
    // inactive, not even Awake runs for either of them.
    rt.MakeLive({parent});
    EXPECT_TRUE(log.empty());
    // The child was never switched off itself. This value also takes its parents into account.
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The parent finishes both Awake and OnEnable before the child begins, so the calls go object
    // by object, not callback by callback.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    rt.Step(1 / 60.f);
    EXPECT_EQ(log.size(), 2u);  // no per-frame calls reach inactive objects
}

TEST_F(LifecycleTest, ReferencesTestFalseAfterDestructionOfObjectAndComponent) {
    GameObject* go = rt.CreateObject("x");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> rp(p);
    // A reference to the base type made from one to the derived type must follow the same
    // component and turn false with it.
    Ref<Component> rc(rp);
    // Destroys only the component; its object lives on and is used again below.
    rt.Destroy(p);
    rt.Step(1 / 60.f);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Ref<GameObject> rg(go);
    // Takes effect within the call, so no Step is needed before the reference is tested.
    rt.DestroyImmediate(go);
    EXPECT_FALSE(rg);
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneLoadsOthersAreDestroyed) {
    // The builder only creates staged roots and hands them over in the list.
    rt.SetSceneBuilder([this](const std::string& name, std::vector<GameObject*>& roots) {
        roots.push_back(rt.CreateStagedObject("from-" + name));
    });
    GameObject* keep = rt.CreateObject("keep");
    rt.DontDestroyOnLoad(keep);
    GameObject* drop = rt.CreateObject("drop");
    Ref<GameObject> rk(keep), rd(drop);
    rt.LoadScene("two");
    EXPECT_EQ(rt.sceneName(), "");  // deferred to the end of the frame
    rt.Step(1 / 60.f);
    // One Step has swapped the scenes: "drop" is gone, "keep" was carried across, and the
    // builder's root can be found.
    EXPECT_EQ(rt.sceneName(), "two");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rd);
    EXPECT_NE(rt.Find("from-two"), nullptr);
}

TEST_F(LifecycleTest, ALoadWaitsWhileTheSceneIsNotReadyAndTheSceneRunningGoesOn) {
    rt.SetSceneBuilder([this](const std::string& name, std::vector<GameObject*>& roots) {
        roots.push_back(rt.CreateStagedObject("from-" + name));
    });
    bool ready = false;
    std::vector<std::string> asked;
    // Asked once in each frame while the load is pending. The two refusals and the final consent
    // make the three entries checked at the end.
    rt.SetSceneReady([&](const std::string& name) {
        asked.push_back(name);
        return ready;
    });
    Ref<GameObject> running(rt.CreateObject("running"));
    rt.LoadScene("two");
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);
    EXPECT_EQ(rt.sceneName(), "");
    // A refused load must not tear down the running scene early; its objects live until the new
    // one can be built.
    EXPECT_TRUE(running);
    EXPECT_TRUE(rt.sceneLoadPending());
    ready = true;
    rt.Step(1 / 60.f);
    EXPECT_EQ(rt.sceneName(), "two");
    EXPECT_FALSE(running);
    EXPECT_NE(rt.Find("from-two"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"two", "two", "two"}));
}

class Counter : public Behaviour {
    BB_COMPONENT(Counter)
  public:
    int value = 0;
    Ref<GameObject> target;
    Ref<Counter> peer;
};

TEST(CloneTest, ClonesCopyFieldsAndHierarchyAndRunCreation) {
    Runtime rt;
    GameObject* root = rt.CreateStagedObject("enemy");
    GameObject* arm = rt.CreateStagedObject("arm");
    arm->transform()->SetParent(root->transform());
    arm->transform()->SetLocalPosition({1, 2, 3});
    auto* c = root->AddComponent<Counter>();
    c->value = 7;
    root->SetTag("Enemy");
    // The given position replaces the root's, while the arm keeps its local offset: (10, 0, 0)
    // plus (1, 2, 3) gives (11, 2, 3).
    GameObject* clone = rt.Instantiate(*root, {10, 0, 0}, Quaternion::identity());
    EXPECT_EQ(clone->name(), "enemy(Clone)");
    EXPECT_EQ(clone->tag(), "Enemy");
    EXPECT_EQ(clone->GetComponent<Counter>()->value, 7);
    ASSERT_EQ(clone->transform()->childCount(), 1);
    Transform* cloneArm = clone->transform()->GetChild(0);
    // The hierarchy is copied deeply; sharing the arm would tie the clone to the original.
    EXPECT_NE(cloneArm, arm->transform());
    EXPECT_EQ(cloneArm->position(), (Vector3{11, 2, 3}));
    // The clone is live as soon as Instantiate returns, although its original is still staged.
    EXPECT_TRUE(clone->GetComponent<Counter>()->isActiveAndEnabled());
    EXPECT_FALSE(c->isActiveAndEnabled());  // the original was never made live
}

TEST(TransformTest, ReparentingKeepsOrResetsWorldPlacement) {
    Runtime rt;
    Transform* p = rt.CreateObject("p")->transform();
    Transform* c = rt.CreateObject("c")->transform();
    p->SetPosition({5, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    c->SetPosition({5, 0, 1});
    // With true the world position is kept and the local one worked out anew. The child lies one
    // unit along world +z from the parent, and with the parent turned by 90 degrees that direction
    // is its local -x.
    c->SetParent(p, true);
    EXPECT_EQ(c->position(), (Vector3{5, 0, 1}));
    EXPECT_EQ(c->localPosition(), (Vector3{-1, 0, 0}));
    c->SetParent(nullptr, true);
    c->SetLocalPosition({0, 0, 1});
    // With false the local (0, 0, 1) stays and the child moves instead: the parent turns it into
    // (1, 0, 0), which added to (5, 0, 0) gives (6, 0, 0).
    c->SetParent(p, false);  // local values kept
    EXPECT_EQ(c->localPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(c->position(), (Vector3{6, 0, 0}));  // heading 90 faces +x
    EXPECT_EQ(p->forward(), (Vector3{1, 0, 0}));
}

}  // namespace

namespace {

// Burns a little time in each hook it has, so the profile has something to show.
void Spin() {
    // Each call lasts at least 200 microseconds on a clock that never runs backwards. The lower
    // bounds of 150 microseconds in the test below rely on this.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < until) {
    }
}
// Spends its time in the fixed step, while the behaviour below spends its in Update, so the two
// costs show up in separate figures.
struct BusySystem : RuntimeSystem {
    void FixedStep(float) override { Spin(); }
};
struct BusyBehaviour : Behaviour {
    BB_COMPONENT(BusyBehaviour)
    void Update() override { Spin(); }
};

}  // namespace

TEST(FrameProfileTest, RecordsPhasesAndSystemsOnlyWhenOn) {
    Runtime rt;
    BusySystem& busy = rt.AddSystem(std::make_unique<BusySystem>());
    rt.CreateObject("busy")->AddComponent<BusyBehaviour>();
    rt.Step(0.02f);
    // Exactly zero, although the system has just run: nothing is measured while the profile is
    // off.
    EXPECT_EQ(rt.SystemSeconds(&busy), 0.0);
    EXPECT_EQ(rt.profile().ScriptSeconds(), 0.0);

    rt.profile().enabled = true;
    rt.Step(0.02f);
    EXPECT_GE(rt.SystemSeconds(&busy), 150e-6);
    EXPECT_GE(rt.profile().phaseSeconds[FrameProfile::Update], 150e-6);
    // Nothing spins in LateUpdate, so time charged to the wrong phase would show here.
    EXPECT_LT(rt.profile().phaseSeconds[FrameProfile::LateUpdate], 150e-6);
    rt.Step(0);  // no fixed step falls due: the last frame's figures, not a running sum
    EXPECT_LT(rt.SystemSeconds(&busy), 100e-6);
}
