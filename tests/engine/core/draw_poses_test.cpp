#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Moves its object at a constant velocity on every fixed step; optionally jumps on one of them.
class Glider : public Behaviour {
    BB_COMPONENT(Glider)
  public:
    Vector3 velocity{3, 0, 0};
    int steps = 0;
    int jumpAtStep = -1;  // teleports inside that step (a respawn made by a step's event)
    Vector3 jumpTo{0, 0, 0};
    Transform* jumpUnder = nullptr;  // or goes under another transform, staying where it is
    Vector3 afterStep{0, 0, 0};      // where the last step left it
    void FixedUpdate() override {
        Move();
        afterStep = transform()->position();
    }
    void Move() {
        ++steps;
        if (steps == jumpAtStep && jumpUnder) {
            transform()->SetParent(jumpUnder);
            return;
        }
        if (steps == jumpAtStep) {
            transform()->SetPosition(jumpTo);
            transform()->SnapDrawnPose();
            return;
        }
        transform()->Translate(velocity * Time::fixedDeltaTime(), Space::World);
    }
};

// Writes down where the watched transforms are while the frame is drawn.
struct DrawnPositions : RuntimeSystem {
    std::vector<Transform*> watched;
    std::vector<std::vector<Vector3>> drawn;
    void Render() override {
        drawn.resize(watched.size());
        for (size_t i = 0; i < watched.size(); ++i) drawn[i].push_back(watched[i]->position());
    }
};

struct DrawPosesTest : ::testing::Test {
    Runtime rt;
    DrawnPositions* seen = &rt.AddSystem(std::make_unique<DrawnPositions>());

    Glider* MakeGlider(GameObject** child = nullptr) {
        GameObject* go = rt.CreateStagedObject("Glider");
        auto* g = go->AddComponent<Glider>();
        seen->watched.push_back(go->transform());
        if (child) {
            *child = rt.CreateStagedObject("Child");
            (*child)->transform()->SetParent(go->transform());
            (*child)->transform()->SetLocalPosition({0, 1, 0});
            seen->watched.push_back((*child)->transform());
        }
        rt.MakeLive({go});
        return g;
    }
};

// Frames at 60 and 144 Hz over 50 Hz steps: a body gliding on the steps is drawn at evenly spaced
// places once the first step is behind (drawn one step late, as interpolation does), while
// everything the game reads keeps the stepped values.
TEST_F(DrawPosesTest, ConstantSpeedDrawsEvenlySpacedAtAnyFrameRate) {
    for (float hz : {30.0f, 60.0f, 144.0f}) {
        Runtime local;
        auto& drawn = local.AddSystem(std::make_unique<DrawnPositions>());
        GameObject* go = local.CreateStagedObject("Glider");
        auto* glider = go->AddComponent<Glider>();
        drawn.watched.push_back(go->transform());
        local.MakeLive({go});
        const int frames = static_cast<int>(hz);  // one second
        for (int f = 0; f < frames; ++f) {
            local.Step(1.0f / hz);
            // The game sees its own steps, never a drawn pose.
            EXPECT_EQ(go->transform()->position(), glider->afterStep) << hz << " Hz frame " << f;
        }
        const std::vector<Vector3>& xs = drawn.drawn[0];
        const float expected = glider->velocity.x / hz;
        const int firstSteady = static_cast<int>(hz * 0.04f) + 1;  // two steps in
        for (int f = firstSteady; f < frames; ++f)
            EXPECT_NEAR(xs[static_cast<size_t>(f)].x - xs[static_cast<size_t>(f - 1)].x, expected,
                        expected * 0.02f)
                << hz << " Hz frame " << f;
    }
}

// A child goes along with its parent's drawn pose; after drawing, both are back where the game
// left them.
TEST_F(DrawPosesTest, ChildrenFollowTheDrawnPoseAndEverythingIsPutBack) {
    GameObject* child = nullptr;
    Glider* g = MakeGlider(&child);
    for (int f = 0; f < 7; ++f) rt.Step(1.0f / 60);
    const auto& parentDrawn = seen->drawn[0];
    const auto& childDrawn = seen->drawn[1];
    for (size_t f = 0; f < parentDrawn.size(); ++f)
        EXPECT_EQ(childDrawn[f], parentDrawn[f] + (Vector3{0, 1, 0})) << f;
    EXPECT_LT(parentDrawn.back().x, g->transform()->position().x);  // drawn behind the step
    EXPECT_FLOAT_EQ(child->transform()->position().x, g->transform()->position().x);
    EXPECT_FLOAT_EQ(child->transform()->localToWorldMatrix().MultiplyPoint3x4({}).x,
                    g->transform()->position().x);
}

// Moves that are jumps are drawn where they land on the very next frame: a write outside the
// steps (a spawn, a revival, a reuse), a jump inside a step that says so, or a move to another
// parent.
TEST_F(DrawPosesTest, JumpsSnapInsteadOfSmearing) {
    struct Case {
        const char* what;
        bool outsideStep, reparent;
    } cases[] = {{"written in a frame's update", true, false},
                 {"snapped inside a step", false, false},
                 {"put under another inside a step", false, true}};
    for (const Case& c : cases) {
        Runtime local;
        auto& drawn = local.AddSystem(std::make_unique<DrawnPositions>());
        GameObject* go = local.CreateStagedObject("Glider");
        auto* glider = go->AddComponent<Glider>();
        glider->velocity = {0, 0, 10};
        drawn.watched.push_back(go->transform());
        local.MakeLive({go});
        for (int f = 0; f < 5; ++f) local.Step(1.0f / 60);
        const Vector3 far{50, 0, 50};
        GameObject* holder = local.CreateObject("Holder");
        holder->transform()->SetPosition(far);
        if (c.outsideStep) {
            glider->velocity = {};
            go->transform()->SetPosition(far);
            local.Step(0.001f);  // no step runs in this frame
        } else {
            glider->jumpAtStep = glider->steps + 1;
            glider->jumpTo = far;
            if (c.reparent) glider->jumpUnder = holder->transform();
            glider->velocity = {};
            local.Step(0.02f);
        }
        EXPECT_EQ(drawn.drawn[0].back(), go->transform()->position()) << c.what;
        if (!c.reparent) {
            EXPECT_EQ(go->transform()->position(), far) << c.what;
        }
        EXPECT_EQ(local.drawPoses().size(), 0u) << c.what;
    }
}

}  // namespace
