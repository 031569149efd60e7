// Steady interface frames (layout, pointer events, text, touch sticks, keyboard focus, the draw
// list) must not touch the heap.
#include "UiTestScene.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelAction.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/touch/TouchControls.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;
using namespace engine::test;

namespace {

// Runs a busy menu and a touch rig until storage has grown, then counts heap allocations over
// further frames. Setup may allocate freely; only what happens between the two readings of the
// counter matters.
TEST(UiAllocation, SteadyInterfaceFramesAllocateNothing) {
    RegisterUiTypesOnce();
    Content::Configure(BB_SOURCE_CONTENT_DIR, {});
    UiScene s;
    InputSystem& input = s.rt.GetOrAddSystem<InputSystem>();
    auto tpl = Resources::Load<Template>("Objects/Control/OBJ_touchControls");
    ASSERT_TRUE(tpl);
    auto* rig = s.rt.Instantiate(*tpl->root())->GetComponent<TouchControls>();
    rig->MakeActive();
    input.SetUseVirtualInput(true);

    // Anchors from corner to corner with zero offsets make the menu cover the whole canvas.
    GameObject* menu = s.Add("Menu", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    CanvasGroup* group = menu->AddComponent<CanvasGroup>();
    Text* label =
        s.Add("Label", menu, {{0, 1}, {0, 1}, {20, -80}, {420, -20}})->AddComponent<Text>();
    label->text = "Score 1200 - wrapped text with an outline";
    label->fontSize = 28;
    label->outline = true;
    GameObject* play = s.Add("Play", menu);
    play->AddComponent<Image>()->shape = ImageShape::RoundedRect;
    play->AddComponent<Button>();
    Image* bar = s.AddImage("Bar", menu, {{0, 1}, {0, 1}, {20, -120}, {320, -100}});
    bar->type = ImageType::Filled;
    s.Add("Sound", menu, {{0, 1}, {0, 1}, {500, -80}, {540, -40}})->AddComponent<Toggle>();

    const Vector2 stick{160, 140};
    // Collects the input readings so that the polling is part of the measured frames. Its final
    // value also shows that the touches reached the axis or the button.
    float sink = 0;
    auto frame = [&](int i) {
        // The first finger repeats every 40 frames: down for 20 while it slides right from 0 to 19
        // pixels, then up for 20.
        const bool down = (i / 20) % 2 == 0;
        input.SetScriptTouch(0, stick + Vector2{float(i % 20), 0}, down);
        input.SetScriptTouch(1, {640, 360}, i % 7 == 0);  // taps on the button
        // The fill and the group's alpha change from frame to frame, so the draw list has to be
        // rebuilt with new values.
        bar->fillAmount = float(i % 10) / 10;
        group->alpha = 0.5f + float(i % 2) * 0.5f;
        s.Step();
        sink += Input::GetAxis("Horizontal") + Input::GetButton("Jump");
    };
    // Forty frames cover one full cycle of the stick finger, so the 120 measured ones bring three
    // more of the same.
    for (int i = 0; i < 40; ++i) frame(i);  // glyphs rasterised, storage grown
    const long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    // Guards against an empty pass: no allocations would mean little if the frames had drawn
    // nothing.
    EXPECT_GT(s.ui.drawList().vertices.size(), 100u);
    EXPECT_NE(sink, 0);
}

// Does the same for keyboard use: moving focus between three buttons, pressing them and
// cancelling.
TEST(UiAllocation, KeyboardFocusFramesAllocateNothing) {
    RegisterUiTypesOnce();
    UiScene s;
    InputSystem& input = s.rt.GetOrAddSystem<InputSystem>();
    // The loader returns an error text, so an empty string means the map was read.
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    GameObject* menu = s.Add("Menu", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    int cancels = 0;
    menu->AddComponent<CancelAction>()->AddOnCancel([&] { ++cancels; });
    int clicks = 0;
    // Three buttons 160 wide with centres 200 apart, which leaves gaps of 40 for the arrow keys to
    // cross.
    for (float x : {-200.0f, 0.0f, 200.0f}) {
        GameObject* b =
            s.Add("Choice", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x - 80, -30}, {x + 80, 30}});
        b->AddComponent<Image>()->shape = ImageShape::RoundedRect;
        b->AddComponent<Button>()->AddOnClick([&] { ++clicks; });
    }
    // Arrows held (with repeats) one way then the other, Enter and Escape now and then.
    auto frame = [&](int i) {
        // In each 60 frames Right is held for frames 0 to 24 and Left for 30 to 54, with five
        // frames of neither after each.
        input.SetScriptKey(KeyCode::Right, i % 60 < 25);
        input.SetScriptKey(KeyCode::Left, i % 60 >= 30 && i % 60 < 55);
        // Enter is down for one frame in 11 and Escape for one in 17, so each press is followed by
        // a release. Over both loops that makes 17 Enter and 12 Escape presses, well above the
        // five required below.
        input.SetScriptKey(KeyCode::Return, i % 11 == 0);
        input.SetScriptKey(KeyCode::Escape, i % 17 == 0);
        s.Step();
    };
    // One full cycle of the arrow keys before counting starts.
    for (int i = 0; i < 60; ++i) frame(i);
    const long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    // Together with the two counters this shows that focus, clicks and cancels really took place
    // in the frames.
    EXPECT_TRUE(s.ui.focusShown());
    EXPECT_GT(clicks, 5);
    EXPECT_GT(cancels, 5);
}

}  // namespace
