// The animated interface elements: the mode table step by step, waiting for related elements and
// for the delay, stopping, and what each element puts where.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/animation/ElementCanvasGroupAplhaChangeAC.h"
#include "game/ui/animation/ElementImageColorChangeAC.h"
#include "game/ui/animation/ElementMoveAC.h"
#include "game/ui/animation/ElementMoveMultipleAC.h"
#include "game/ui/animation/ElementRectMoveAC.h"
#include "game/ui/animation/ElementRectMoveMultipleAC.h"
#include "game/ui/animation/ElementScaleAC.h"
#include "game/ui/animation/ElementSimpleRotationAC.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace bladebolt {
namespace {

using AC = AnimatedElementController;

// An element whose progress the test sets, for the ones that wait for it.
class ProgressStub final : public AnimatedElementController {
    BB_COMPONENT(ProgressStub)
  public:
    // Writes the base class's progress, which a waiting element compares with the threshold set
    // for this one.
    void SetProgress(float p) { progress = p; }
    // Enabling, playing and stopping do nothing here, so the progress moves just when the test
    // says so.
    void OnEnable() override {}
    void OnDisable() override {}
    void Play() override {}
    void Stop() override {}
    void Reset() override { progress = 0; }
};

// Frames of a quarter second: one pass of the default second is four steps, exactly.
constexpr float kFrame = 0.25f;

struct AnimationTest : testing::GameTest {
    // A live element of type T, set up by `configure` before its object goes live. Elements start
    // by hand unless a test asks for the automatic start.
    template <class T>
    T* Make(const std::function<void(T&)>& configure = {}) {
        // The element is configured while its object is staged, since going live enables it and
        // may start it at once. The automatic start is turned off before configure runs, so that
        // configure can turn it on again. The runtime keeps the object; the returned pointer is
        // for use within the test.
        GameObject* go = rt.CreateStagedObject("element");
        T* element = go->AddComponent<T>();
        element->autoStartOnEnable = false;
        if (configure) configure(*element);
        rt.MakeLive({go});
        return element;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    // Reads x alone, which is enough because the scales used here are the same on all axes.
    static float ScaleOf(const Component* c) { return c->transform()->localScale().x; }
};

// The frame an element is started in is its one-frame wait (here the time before the first
// frame); each later frame is one step.
TEST_F(AnimationTest, ModesStepThroughTheirTable) {
    // After four steps each mode has reached 1 and the fifth frame tells them apart. SINGLE ends
    // there and keeps 1. LOOP goes straight to .25, so its start value 0 is not shown between
    // passes. PINGPONG turns back, touches 0 at frame 8 and sets out again. PINGPONGONCE also
    // touches 0 at frame 8, then jumps to the target 1 at frame 9 and ends.
    struct Case {
        AC::ELEMENT_ANIMATION_TYPE mode;
        std::vector<float> scales;  // after each frame
        bool animatingAtEnd;
    } cases[] = {
        {AC::SINGLE, {.25f, .5f, .75f, 1, 1, 1}, false},
        {AC::LOOP, {.25f, .5f, .75f, 1, .25f, .5f}, true},
        {AC::PINGPONG, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f}, true},
        {AC::PINGPONGONCE, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, 1, 1}, false},
    };
    for (const Case& c : cases) {
        auto* scale = Make<ElementScaleAC>([&](ElementScaleAC& e) { e.animationType = c.mode; });
        scale->SwitchAnimation(true);
        for (size_t i = 0; i < c.scales.size(); ++i) {
            Frames(1);
            EXPECT_FLOAT_EQ(ScaleOf(scale), c.scales[i]) << "mode " << c.mode << " frame " << i;
        }
        EXPECT_EQ(scale->IsAnimating(), c.animatingAtEnd) << "mode " << c.mode;
        // A finished element has its progress back at 0 while its scale stays at the target, so
        // progress can't be used to tell that a pass was completed.
        if (!c.animatingAtEnd) {
            EXPECT_EQ(scale->GetAnimationProgress(), 0) << "mode " << c.mode;
        }
    }
}

TEST_F(AnimationTest, UnknownModeKeepsRunningWithoutChangingAnything) {
    // 7 is none of the modes in the table above. The start scale 0 is put and the routine runs,
    // but no step changes the scale and nothing ends it, even after the eight frames that would
    // make two passes.
    auto* scale = Make<ElementScaleAC>(
        [](ElementScaleAC& e) { e.animationType = static_cast<AC::ELEMENT_ANIMATION_TYPE>(7); });
    scale->SwitchAnimation(true);
    Frames(8);
    EXPECT_TRUE(scale->IsAnimating());
    EXPECT_TRUE(scale->IsRoutineRunning("ScaleUp"));
    EXPECT_EQ(ScaleOf(scale), 0);
}

TEST_F(AnimationTest, WaitsForRelatedElementsThenForItsDelay) {
    auto* related = MakeLive<ProgressStub>("related");
    auto* scale = Make<ElementScaleAC>([&](ElementScaleAC& e) {
        // The empty entry has to be skipped: its threshold of 5 would otherwise hold the element
        // back for good.
        e.relatedAnimatedControllers = {{related, 0.5f}, {nullptr, 5}};
        e.delay = 0.5f;
    });
    scale->SwitchAnimation(true);
    related->SetProgress(0.25f);
    // Three frames are 0.75 seconds, longer than the delay of 0.5. The scale is still 0, so the
    // delay does not run while the related element is awaited.
    Frames(3);
    EXPECT_EQ(ScaleOf(scale), 0);
    EXPECT_TRUE(scale->IsRoutineRunning("MustWaitOtherAnimatedControllers"));
    // Exactly the threshold, which is enough: the comparison includes equality.
    related->SetProgress(0.5f);
    Frames(1);  // the wait ends, the delay begins
    EXPECT_FALSE(scale->IsRoutineRunning("MustWaitOtherAnimatedControllers"));
    EXPECT_TRUE(scale->IsRoutineRunning("ScaleUp"));
    // A quarter second of the delay has passed, so the routine runs but the scale has not moved.
    Frames(1);
    EXPECT_EQ(ScaleOf(scale), 0);
    Frames(1);  // the delay's half second is over: the first step
    EXPECT_FLOAT_EQ(ScaleOf(scale), 0.25f);
}

TEST_F(AnimationTest, StopWhileWaitingPutsTheStopValueAndEndsTheWait) {
    auto* never = MakeLive<ProgressStub>("never");
    auto* scale = Make<ElementScaleAC>([&](ElementScaleAC& e) {
        e.relatedAnimatedControllers = {{never, 0.5f}};
    });
    scale->SwitchAnimation(true);
    Frames(2);
    // No step has run yet, but stopping still puts the target scale 1, as it would in the middle
    // of a pass.
    scale->SwitchAnimation(false);
    EXPECT_EQ(ScaleOf(scale), 1);
    EXPECT_FALSE(scale->IsAnimating());
    EXPECT_FALSE(scale->IsRoutineRunning("ScaleUp"));
}

TEST_F(AnimationTest, InactiveObjectIsWantedButNothingRuns) {
    auto* move = Make<ElementMoveAC>();
    auto* anchors = Make<ElementRectMoveAC>();
    // Inactive before the switch, so the request meets an object that can't run routines.
    move->gameObject()->SetActive(false);
    anchors->gameObject()->SetActive(false);
    for (AC* element : std::initializer_list<AC*>{move, anchors}) {
        element->SwitchAnimation(true);
        Frames(8);
        // IsAnimating reports that the animation is wanted, not that a routine is at work. Code
        // that needs to know whether something moves has to ask for the routine by name, as the
        // next check does.
        EXPECT_TRUE(element->IsAnimating());
        EXPECT_FALSE(element->IsRoutineRunning("Move"));
    }
    EXPECT_EQ(move->transform()->localPosition(), (Vector3{0, 0, 0}));
}

TEST_F(AnimationTest, AutoStartOnEnableStartsAgainAtEveryEnabling) {
    auto* scale = Make<ElementScaleAC>([](ElementScaleAC& e) { e.autoStartOnEnable = true; });
    // Going live counts as an enabling, so the element runs without a call to SwitchAnimation.
    EXPECT_TRUE(scale->IsAnimating());
    Frames(3);
    // Disabling ends the animation and puts the stop value 1 at three quarters of the pass.
    scale->gameObject()->SetActive(false);
    EXPECT_FALSE(scale->IsAnimating());
    EXPECT_EQ(ScaleOf(scale), 1);
    scale->gameObject()->SetActive(true);
    // Enabling puts the start scale at once, before a frame has passed, so the stop value is not
    // shown for a frame. The three frames after it then give 0.75, a pass begun from 0.
    EXPECT_EQ(ScaleOf(scale), 0);
    Frames(3);
    EXPECT_FLOAT_EQ(ScaleOf(scale), 0.75f);
}

// Playing a running element used to start a second routine that stepped it twice per frame.
TEST_F(AnimationTest, PlayOnARunningElementStartsItsPassOver) {
    auto* scale = Make<ElementScaleAC>();
    scale->SwitchAnimation(true);
    Frames(3);
    // Play puts the start scale back immediately, from 0.75 to 0.
    scale->Play();
    EXPECT_EQ(ScaleOf(scale), 0);
    // Two frames at one step each give 0.5; two routines stepping the same element would have
    // given 1.
    Frames(2);
    EXPECT_FLOAT_EQ(ScaleOf(scale), 0.5f);
}

// A pass of no length used to have an endless speed, and 0 × ∞ while paused never ended.
TEST_F(AnimationTest, PassWithoutDurationCompletesAtItsFirstStepEvenWhilePaused) {
    auto* fade = Make<ElementCanvasGroupAplhaChangeAC>(
        [](ElementCanvasGroupAplhaChangeAC& e) { e.duration = 0; });
    // With the time scale at 0 a frame adds no animation time, so the pass can complete only
    // because its duration is 0.
    Time::SetTimeScale(0);
    fade->SwitchAnimation(true);
    Frames(1);
    EXPECT_EQ(fade->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_FALSE(std::isnan(fade->GetAnimationProgress()));
    // The target and the end fall in different frames, as in the single mode of the table: the
    // first frame puts alpha 1 and the next one ends the animation.
    Frames(1);
    EXPECT_FALSE(fade->IsAnimating());
}

TEST_F(AnimationTest, MoveGoesFromOriginToDestinyInOneSecondAfterItsWait) {
    auto* move = Make<ElementMoveAC>();
    // Started during a frame, as a screen starts it: that frame is the wait.
    move->Invoke("start", 0, [move] { move->SwitchAnimation(true); });
    // The call runs inside this frame and uses it up as the wait. Frames 2 to 5 step by a quarter,
    // giving 0.5 after frame 3 and 1 after frame 5, and frame 6 ends the animation.
    Frames(1);
    EXPECT_TRUE(move->IsAnimating());
    EXPECT_EQ(move->transform()->localPosition(), (Vector3{0, 0, 0}));
    Frames(2);
    EXPECT_EQ(move->transform()->localPosition(), (Vector3{0.5f, 0.5f, 0.5f}));
    Frames(2);
    EXPECT_EQ(move->transform()->localPosition(), (Vector3{1, 1, 1}));
    Frames(1);
    EXPECT_FALSE(move->IsAnimating());
}

TEST_F(AnimationTest, PingPongOnceEndsAtOriginForOneFrameThenAtDestiny) {
    auto* anchors = Make<ElementRectMoveAC>([](ElementRectMoveAC& e) {
        e.animationType = AC::PINGPONGONCE;
        e.destinyMinAnchor = {0.5f, 0.5f};
        e.destinyMaxAnchor = {1, 1};
    });
    auto* rect = anchors->GetComponent<RectTransform>();
    anchors->SwitchAnimation(true);
    // Four steps out and four back. The element is at its origin but still counts as animating;
    // the ninth frame puts the destiny anchors and ends it.
    Frames(8);
    EXPECT_EQ(rect->anchorMin, (Vector2{0, 0}));
    EXPECT_TRUE(anchors->IsAnimating());
    Frames(1);
    EXPECT_EQ(rect->anchorMin, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1}));
    EXPECT_FALSE(anchors->IsAnimating());
}

TEST_F(AnimationTest, SwitchingAnchorsOffPutsDestinyAndFitsTheRectangle) {
    auto* anchors = Make<ElementRectMoveAC>([](ElementRectMoveAC& e) {
        e.destinyMinAnchor = {0.1f, 0.2f};
        e.destinyMaxAnchor = {0.9f, 0.8f};
    });
    auto* rect = anchors->GetComponent<RectTransform>();
    // Offsets other than zero, so that the checks below can see them being cleared.
    rect->offsetMin = {5, 5};
    rect->offsetMax = {-5, -5};
    anchors->SwitchAnimation(true);
    Frames(2);
    // Switched off halfway, the anchors go to their destiny instead of staying where they were.
    // With zero offsets the rectangle then lies exactly on its anchors.
    anchors->SwitchAnimation(false);
    EXPECT_EQ(rect->anchorMin, (Vector2{0.1f, 0.2f}));
    EXPECT_EQ(rect->anchorMax, (Vector2{0.9f, 0.8f}));
    EXPECT_EQ(rect->offsetMin, (Vector2{0, 0}));
    EXPECT_EQ(rect->offsetMax, (Vector2{0, 0}));
}

// The destination given as an offset used to take the origin in again at every enabling.
TEST_F(AnimationTest, OffsetDestinationStaysOriginPlusOffsetOverEnablings) {
    // The origin 0.2 is read at enabling and the destination 0.5 is added to it, giving 0.7. If
    // the sum were stored as the new offset, a further enabling would give 0.9. The anchors work
    // the same way: 1 plus 0.5 is 1.5, not 2.5.
    auto* move = Make<ElementMoveAC>([](ElementMoveAC& e) {
        e.setOriginPositionOnEnable = true;
        e.setDestinyPositionAsOriginPositionOffset = true;
        e.destinyPosition = {0.5f, 0, 0};
        e.transform()->SetLocalPosition({0.2f, 0, 0});
    });
    auto* anchors = Make<ElementRectMoveAC>([](ElementRectMoveAC& e) {
        e.setOriginAnchorsOnEnable = true;
        e.setDestinyPositionAsOriginAnchorOffset = true;
        e.destinyMinAnchor = {0, 0.5f};
        e.destinyMaxAnchor = {0, 0.5f};
    });
    for (int enabling = 0; enabling < 2; ++enabling) {
        for (Component* c : std::initializer_list<Component*>{move, anchors}) {
            // Going live was already one enabling, so even the first turn checks a repeated one.
            c->gameObject()->SetActive(false);
            c->gameObject()->SetActive(true);
        }
        move->SwitchAnimation(false);
        anchors->SwitchAnimation(false);
        EXPECT_FLOAT_EQ(move->transform()->localPosition().x, 0.2f + 0.5f) << enabling;
        EXPECT_FLOAT_EQ(anchors->GetComponent<RectTransform>()->anchorMax.y, 1.5f) << enabling;
        // Back to the starting values, because the next enabling takes the origin from where the
        // element stands now.
        move->transform()->SetLocalPosition({0.2f, 0, 0});
        anchors->GetComponent<RectTransform>()->anchorMin = {0, 0};
        anchors->GetComponent<RectTransform>()->anchorMax = {1, 1};
    }
}

TEST_F(AnimationTest, MultipleMoveVisitsEveryDestinationAndStartsOverWhenPlayedAgain) {
    const std::vector<Vector3> legs = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto* move =
        Make<ElementMoveMultipleAC>([&](ElementMoveMultipleAC& e) { e.destinyPositions = legs; });
    for (int pass = 0; pass < 2; ++pass) {
        move->SwitchAnimation(true);
        // The second pass begins at index 0 although the first one ended on the last destination.
        EXPECT_EQ(move->CurrentDestinationIndex(), 0);
        for (const Vector3& destination : legs) {
            // Each leg takes a full duration of four steps, and no frame is lost between legs. The
            // end again needs a frame of its own after the last destination.
            Frames(4);
            EXPECT_EQ(move->transform()->position(), destination) << pass;
        }
        EXPECT_TRUE(move->IsAnimating());
        Frames(1);
        EXPECT_FALSE(move->IsAnimating());
        EXPECT_EQ(move->transform()->position(), legs.back());
    }
}

TEST_F(AnimationTest, AnchorMultipleMoveKeepsItsIndexWhenPlayedAgain) {
    auto* anchors = Make<ElementRectMoveMultipleAC>([](ElementRectMoveMultipleAC& e) {
        e.destinyMinAnchors = {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}};
        e.destinyMaxAnchors = {{1, 1}, {1, 1}, {1, 1}};
    });
    anchors->SwitchAnimation(true);
    // Four steps finish the first leg and the fifth starts the second, so the index is 1 when the
    // element is switched off.
    Frames(5);  // the first leg and a step into the second
    anchors->SwitchAnimation(false);
    EXPECT_EQ(anchors->CurrentDestinationIndex(), 1);
    anchors->SwitchAnimation(true);
    // Unlike the plain multiple move, this element keeps its index over a stop and a new start.
    // The next four frames therefore finish the second leg at 0.2, where a restart from the first
    // leg would stand at 0.1.
    EXPECT_EQ(anchors->CurrentDestinationIndex(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(anchors->GetComponent<RectTransform>()->anchorMin.x, 0.2f);
}

TEST_F(AnimationTest, PingPongMultipleRetracesItsLegsBackToTheOrigin) {
    auto* move = Make<ElementMoveMultipleAC>([](ElementMoveMultipleAC& e) {
        e.animationType = AC::PINGPONGONCE;
        e.destinyPositions = {{1, 0, 0}, {1, 1, 0}};
    });
    move->SwitchAnimation(true);
    // Two legs of four steps lead out. The way back passes the first destination after four more
    // and reaches the origin after another four, so the corner is not cut; one last frame ends the
    // animation.
    Frames(8);
    EXPECT_EQ(move->transform()->position(), (Vector3{1, 1, 0}));
    Frames(4);
    EXPECT_EQ(move->transform()->position(), (Vector3{1, 0, 0}));
    Frames(4);
    EXPECT_EQ(move->transform()->position(), (Vector3{0, 0, 0}));
    Frames(1);
    EXPECT_FALSE(move->IsAnimating());
}

// Back at the origin, the endless ping-pong goes on toward the second destination; with only one
// there is no other to go to.
TEST_F(AnimationTest, PingPongMultipleTurnsForwardTowardTheSecondDestination) {
    const std::vector<Vector3> two = {{1, 0, 0}, {1, 1, 0}}, one = {{1, 0, 0}};
    for (const auto& legs : {two, one}) {
        auto* move = Make<ElementMoveMultipleAC>([&](ElementMoveMultipleAC& e) {
            e.animationType = AC::PINGPONG;
            e.destinyPositions = legs;
        });
        move->SwitchAnimation(true);
        // With two destinations this is 16 frames, with one it is 8; both end at the origin.
        Frames(8 * static_cast<int>(legs.size()));  // out and back
        EXPECT_EQ(move->transform()->position(), (Vector3{0, 0, 0}));
        // With two destinations the next target is index 1, since the first was passed on the way
        // back. A single destination leaves the index at 0.
        EXPECT_EQ(move->CurrentDestinationIndex(), legs.size() > 1 ? 1 : 0);
        // From the origin the element goes straight to the second destination in one leg, so four
        // frames reach the last entry in both cases.
        Frames(4);
        EXPECT_EQ(move->transform()->position(), legs.back());
        EXPECT_TRUE(move->IsAnimating());
        move->SwitchAnimation(false);
    }
}

// Empty lists used to be read out of bounds; unequal ones past the shorter; a first pass without
// the start flag used to begin at the world origin.
TEST_F(AnimationTest, MultipleMovesGuardTheirListsAndStartWhereTheElementIs) {
    auto* empty = Make<ElementMoveMultipleAC>();
    // Without a destination no routine is started, and switching off again must be harmless too.
    empty->SwitchAnimation(true);
    EXPECT_FALSE(empty->IsRoutineRunning("Move"));
    empty->SwitchAnimation(false);

    // Three minimum anchors but two maximum ones: the shorter list sets the number of legs. Eight
    // frames finish both legs, so the loop is back at index 0 with the anchor at 0.25. If the
    // third entry counted, the index would be 2.
    auto* uneven = Make<ElementRectMoveMultipleAC>([](ElementRectMoveMultipleAC& e) {
        e.animationType = AC::LOOP;
        e.destinyMinAnchors = {{0.5f, 0}, {0.25f, 0}, {0.75f, 0}};
        e.destinyMaxAnchors = {{1, 1}, {1, 1}};
    });
    uneven->SwitchAnimation(true);
    Frames(8);
    EXPECT_EQ(uneven->CurrentDestinationIndex(), 0);
    EXPECT_FLOAT_EQ(uneven->GetComponent<RectTransform>()->anchorMin.x, 0.25f);

    auto* fromHere = Make<ElementMoveMultipleAC>([](ElementMoveMultipleAC& e) {
        // Without the flag the move begins where the element stands. Halfway from 2 to 4 is 3; a
        // start at the world origin would give 2.
        e.setStartingPositionAtStart = false;
        e.destinyPositions = {{4, 0, 0}};
        e.transform()->SetPosition({2, 0, 0});
    });
    fromHere->SwitchAnimation(true);
    Frames(2);
    EXPECT_FLOAT_EQ(fromHere->transform()->position().x, 3);

    // Lists replaced by shorter ones mid-run end the animation instead of being read past.
    uneven->SetStartAndEndPositions({0, 0}, {1, 1}, {}, {});
    fromHere->SetStartAndEndPositions({0, 0, 0}, {});
    Frames(12);
    EXPECT_FALSE(uneven->IsAnimating());
    EXPECT_FALSE(fromHere->IsAnimating());
}

TEST_F(AnimationTest, ScaleStopFlagsChooseWhatStopPuts) {
    struct Case {
        bool startAtStop, targetAtStop;
        // With both flags set the start scale wins. With neither, the scale stays where two steps
        // from 0.5 toward 1 have brought it, at 0.75.
        float expected;
    } cases[] = {{false, true, 1}, {true, true, 0.5f}, {false, false, 0.75f}};
    for (const Case& c : cases) {
        auto* scale = Make<ElementScaleAC>([&](ElementScaleAC& e) {
            e.startScale = {0.5f, 0.5f, 0.5f};
            e.setStartingScaleAtStop = c.startAtStop;
            e.setTargetScaleAtStop = c.targetAtStop;
        });
        scale->SwitchAnimation(true);
        Frames(2);
        scale->SwitchAnimation(false);
        EXPECT_FLOAT_EQ(ScaleOf(scale), c.expected) << c.startAtStop << c.targetAtStop;
    }
}

TEST_F(AnimationTest, ColourAndAlphaMeetTheirTargetsAndAddTheirComponent) {
    auto* tint = Make<ElementImageColorChangeAC>([](ElementImageColorChangeAC& e) {
        e.startColor = Color{1, 0, 0, 0};
        e.targetColor = Color{0.3f, 0.6f, 0.9f, 0.7f};
    });
    auto* fade = Make<ElementCanvasGroupAplhaChangeAC>();
    // Neither object has the component its element works on; the switch adds it. The pointers are
    // asserted because the checks that follow read through them.
    ASSERT_EQ(tint->GetComponent<Image>(), nullptr);
    ASSERT_EQ(fade->GetComponent<CanvasGroup>(), nullptr);
    tint->SwitchAnimation(true);
    fade->SwitchAnimation(true);
    ASSERT_NE(tint->GetComponent<Image>(), nullptr);
    ASSERT_NE(fade->GetComponent<CanvasGroup>(), nullptr);
    Frames(2);
    EXPECT_FLOAT_EQ(fade->GetComponent<CanvasGroup>()->alpha, 0.5f);
    Frames(2);
    EXPECT_EQ(tint->GetComponent<Image>()->color, (Color{0.3f, 0.6f, 0.9f, 0.7f}));
    EXPECT_EQ(fade->GetComponent<CanvasGroup>()->alpha, 1);

    auto* stopped = Make<ElementCanvasGroupAplhaChangeAC>();
    // Stopping an element that was never started must also supply its component and put the target
    // alpha.
    stopped->Stop();
    EXPECT_EQ(stopped->GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(AnimationTest, RotationSpinsUntilSwitchedOffAndCountsDegrees) {
    auto* spin = Make<ElementSimpleRotationAC>([](ElementSimpleRotationAC& e) {
        e.duration = 2;
        e.setStartingRotationAtStop = false;
    });
    spin->SwitchAnimation(true);
    // Twelve frames are 3 seconds, and at 2 seconds a turn that is one and a half turns. The
    // progress of this element is in degrees and keeps counting past a full turn, unlike the 0 to
    // 1 of the others.
    Frames(12);
    EXPECT_NEAR(spin->GetAnimationProgress(), 540, 1e-3);
    // Clockwise: 540 degrees down from 0 is 180.
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 180, 1e-2);
    EXPECT_TRUE(spin->IsAnimating());
    spin->SwitchAnimation(false);
    EXPECT_FALSE(spin->IsRoutineRunning("Rotate"));

    // A turn of no length used to spin to an endless angle.
    auto* still = Make<ElementSimpleRotationAC>([](ElementSimpleRotationAC& e) { e.duration = 0; });
    // With a duration of 0 no speed can be derived, so the element stays still and its progress
    // stays 0.
    still->SwitchAnimation(true);
    Frames(4);
    EXPECT_EQ(still->GetAnimationProgress(), 0);
    EXPECT_EQ(still->transform()->localEulerAngles().z, 0);
}

TEST_F(AnimationTest, SteadyAnimationFramesAllocateNothing) {
    // The elements get endless modes, and the rotation has no end by itself, so none of them
    // finishes and drops out of the measured frames.
    Make<ElementScaleAC>([](ElementScaleAC& e) { e.animationType = AC::LOOP; });
    Make<ElementMoveAC>([](ElementMoveAC& e) { e.animationType = AC::PINGPONG; });
    Make<ElementRectMoveAC>([](ElementRectMoveAC& e) { e.animationType = AC::LOOP; });
    Make<ElementMoveMultipleAC>([](ElementMoveMultipleAC& e) {
        e.animationType = AC::PINGPONG;
        e.destinyPositions = {{1, 0, 0}, {1, 1, 0}};
    });
    Make<ElementRectMoveMultipleAC>([](ElementRectMoveMultipleAC& e) {
        e.animationType = AC::LOOP;
        e.destinyMinAnchors = e.destinyMaxAnchors = {{0.5f, 0}, {1, 1}};
    });
    Make<ElementImageColorChangeAC>(
        [](ElementImageColorChangeAC& e) { e.animationType = AC::LOOP; });
    Make<ElementCanvasGroupAplhaChangeAC>(
        [](ElementCanvasGroupAplhaChangeAC& e) { e.animationType = AC::PINGPONG; });
    Make<ElementSimpleRotationAC>();
    std::vector<AC*> elements;
    // Finds the elements through their common base class, so the pointers returned by Make need
    // not be kept. The list is filled before the count is taken.
    rt.FindObjectsOfType(elements);
    for (AC* e : elements) e->SwitchAnimation(true);
    // Sixteen frames cover the longest cycle here, two legs out and two back, so every turn and
    // wrap has happened once before counting begins. The 64 counted frames then repeat that cycle
    // four times.
    Frames(16);
    const long before = engine::test::AllocationCount();
    Frames(64);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace bladebolt
