/*
 * Reads Animation components from JSON and checks the fields that result, including defaults and a
 * rejected value. The animation types are registered once for the suite, which has to happen
 * before a component of that type can be read. Read then builds the component on a staged object
 * and returns it for inspection.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

class AnimationContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterAnimationTypes(TypeRegistry::Instance()); }

    // The object stays staged, so reading does not start playback. The runtime owns it, which
    // keeps the returned pointer usable after the builder is gone. A ContentError passes through
    // to the caller.
    Animation* Read(const char* text) {
        GameObject* go = rt.CreateStagedObject("figure");
        ObjectBuilder builder(
            ctx, [this](std::string n) { return rt.CreateStagedObject(std::move(n)); },
            [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
        builder.ReadComponent(go, Json::parse(text), "/components/0");
        return go->GetComponent<Animation>();
    }

    Runtime rt;
    LoadContext ctx{"figure.json"};
};

TEST_F(AnimationContentTest, ReadsStatesByNameWithWrapModes) {
    Animation* a = Read(R"({"type": "Animation", "defaultState": "run", "playAutomatically": false,
        "states": [{"name": "idle", "length": 1.2, "wrap": "Loop"},
                   {"name": "run", "length": 0.8, "wrap": "ClampForever", "speed": 1.5}]})");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->states.size(), 2u);
    EXPECT_EQ(a->states[0].wrap, WrapMode::Loop);
    // "idle" gives no speed in the JSON, so this checks the default of 1.
    EXPECT_FLOAT_EQ(a->states[0].speed, 1.0f);
    EXPECT_EQ(a->states[1].wrap, WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(a->GetLength("idle"), 1.2f);
    // This reads the run-time state and not the content entry, so it shows that the speed of 1.5
    // is carried over.
    EXPECT_FLOAT_EQ(a->state("run")->speed, 1.5f);
    EXPECT_EQ(a->defaultState, "run");
    EXPECT_FALSE(a->playAutomatically);
}

TEST_F(AnimationContentTest, UnknownWrapModeIsAContentError) {
    EXPECT_THROW(Read(R"({"type": "Animation", "states": [{"name": "idle", "wrap": "Bounce"}]})"),
                 ContentError);
}

}  // namespace
}  // namespace engine
