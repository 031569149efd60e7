// Animated elements as the screens' content writes them: a countdown whose numbers pop one after
// another, each hidden until its turn.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/animation/ElementCanvasGroupAplhaChangeAC.h"
#include "game/ui/animation/ElementScaleAC.h"

using namespace engine;

namespace bladebolt {
namespace {

// A number grows from 1.6 down to 1 easing out and fades over the second half of its second;
// the start flags stay clear, so a number that waits keeps the hidden scale and alpha it was
// placed with.
constexpr const char* kCountdown = R"({
  "name": "Countdown",
  "children": [
    {"name": "Three", "scale": [0, 0, 0], "components": [
      {"type": "CanvasGroup", "alpha": 0},
      {"type": "ElementScaleAC", "autoStartOnEnable": false, "setStartingScaleAtStart": false,
       "startScale": [1.6, 1.6, 1.6], "targetScale": [1, 1, 1],
       "curve": [[0, 0, 2, 2], [1, 1, 0, 0]]},
      {"type": "ElementCanvasGroupAplhaChangeAC", "autoStartOnEnable": false,
       "setStartingColorAtStart": false, "startAlpha": 1, "targetAlpha": 0,
       "animationType": "SINGLE", "curve": {"keys": [[0, 0], [0.5, 0], [1, 1]]}}]},
    {"name": "Two", "scale": [0, 0, 0], "components": [
      {"type": "CanvasGroup", "alpha": 0},
      {"type": "ElementScaleAC", "autoStartOnEnable": false, "setStartingScaleAtStart": false,
       "startScale": [1.6, 1.6, 1.6], "targetScale": [1, 1, 1],
       "curve": [[0, 0, 2, 2], [1, 1, 0, 0]],
       "relatedAnimatedControllers": [{"relatedController":
          {"ref": "Countdown/Three", "component": "ElementCanvasGroupAplhaChangeAC"},
          "advanceNeeded": 0.9}]},
      {"type": "ElementCanvasGroupAplhaChangeAC", "autoStartOnEnable": false,
       "setStartingColorAtStart": false, "startAlpha": 1, "targetAlpha": 0,
       "curve": {"keys": [[0, 0], [0.5, 0], [1, 1]]},
       "relatedAnimatedControllers": [{"relatedController":
          {"ref": "Countdown/Three", "component": "ElementCanvasGroupAplhaChangeAC"},
          "advanceNeeded": 0.9}]}]}
  ]
})";

struct AnimationContentTest : testing::GameContentTest {
    // Keeps the order the content needs. The reference "Countdown/Three" starts at the root's
    // name, so the root is registered with the context before the deferred work runs, and both
    // come before MakeLive, so the elements are enabled with their related elements already set.
    GameObject* Build(const char* text) {
        LoadContext ctx("countdown.json");
        ObjectBuilder builder(
            ctx, [this](std::string n) { return rt.CreateStagedObject(std::move(n)); },
            [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
        GameObject* root = builder.Build(Json::parse(text), nullptr, "");
        ctx.roots.push_back(root);
        ctx.RunDeferred();
        rt.MakeLive({root});
        return root;
    }
};

TEST_F(AnimationContentTest, CountdownNumbersPopOneAfterAnother) {
    GameObject* root = Build(kCountdown);
    Transform* three = root->transform()->Find("Three");
    Transform* two = root->transform()->Find("Two");
    ASSERT_TRUE(three && two);
    auto* twoScale = two->gameObject()->GetComponent<ElementScaleAC>();
    ASSERT_EQ(twoScale->relatedAnimatedControllers.size(), 1u);
    // Both elements of "Two" wait for the fade of "Three", not for its scale, so the reference has
    // to pick the right component on the object as well as the right object.
    EXPECT_EQ(twoScale->relatedAnimatedControllers[0].relatedController.get(),
              three->gameObject()->GetComponent<ElementCanvasGroupAplhaChangeAC>());
    std::vector<AnimatedElementController*> elements;
    rt.FindObjectsOfType(elements);
    // Two numbers with a scale and a fade each. The automatic start is off in the content, so all
    // four are switched on by hand at the same moment and the 0.9 thresholds alone put them in
    // order.
    ASSERT_EQ(elements.size(), 4u);
    for (AnimatedElementController* e : elements) e->SwitchAnimation(true);

    // Progress is about 0.6. The scale curve leaves 0 with slope 2 and arrives flat at 1, which is
    // 2t - t²: 0.84 here, so the scale is 1.6 - 0.6 × 0.84 ≈ 1.1, where a straight line would give
    // 1.24. The fade curve has just passed its key at 0.5 and begun to rise, so alpha is under 1.
    for (int i = 0; i < 6; ++i) rt.Step(0.1f);  // "3" is past the middle of its second
    EXPECT_GT(three->localScale().x, 1.0f);
    EXPECT_LT(three->localScale().x, 1.3f);
    EXPECT_LT(three->gameObject()->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(two->localScale().x, 0);  // "2" waits, hidden
    EXPECT_EQ(two->gameObject()->GetComponent<CanvasGroup>()->alpha, 0);

    for (int i = 0; i < 4; ++i) rt.Step(0.1f);  // "3" reaches 0.9 or beyond: "2" starts
    rt.Step(0.1f);
    // A scale of 1.2 is reached at a progress of about 0.42, so the bound leaves room for the wait
    // to end a frame earlier or later. Alpha is exactly 1 because the fade curve is still in its
    // flat first half.
    EXPECT_GT(two->localScale().x, 1.2f);  // "2" pops
    EXPECT_EQ(two->gameObject()->GetComponent<CanvasGroup>()->alpha, 1);
    // Twelve more tenths carry "Two" past the end of its second, so it finishes faded out.
    for (int i = 0; i < 12; ++i) rt.Step(0.1f);
    for (AnimatedElementController* e : elements) EXPECT_FALSE(e->IsAnimating());
    EXPECT_EQ(two->gameObject()->GetComponent<CanvasGroup>()->alpha, 0);
}

}  // namespace
}  // namespace bladebolt
