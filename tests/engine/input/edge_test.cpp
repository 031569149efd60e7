/*
 * Checks when presses, releases and touches become visible to game code. Input arriving between
 * frames is held back until the next frame begins, so tests set something, call Frames, and then
 * query. A table of controls runs the same edge checks over keys, mouse buttons and named buttons.
 * Touches are followed through their phases, and the static Input facade is checked against
 * whichever runtime is current.
 */
#include <functional>

#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing {
namespace {

// One way of holding something down, and the three questions asked of it.
struct Control {
    // Shown through SCOPED_TRACE, so a failure inside the shared loop tells which control it
    // belongs to.
    const char* name;
    // The functions take the input system as an argument, so the table can be built without a
    // fixture.
    std::function<void(InputSystem&, bool)> set;
    std::function<bool(InputSystem&)> held, down, up;
};

std::vector<Control> Controls() {
    return {
        {"scripted key", [](InputSystem& s, bool d) { s.SetScriptKey(KeyCode::Space, d); },
         [](InputSystem& s) { return s.GetKey(KeyCode::Space); },
         [](InputSystem& s) { return s.GetKeyDown(KeyCode::Space); },
         [](InputSystem& s) { return s.GetKeyUp(KeyCode::Space); }},
        {"keyboard key", [](InputSystem& s, bool d) { s.HandleEvent(Key(SDL_SCANCODE_ESCAPE, d)); },
         [](InputSystem& s) { return s.GetKey(KeyCode::Escape); },
         [](InputSystem& s) { return s.GetKeyDown(KeyCode::Escape); },
         [](InputSystem& s) { return s.GetKeyUp(KeyCode::Escape); }},
        {"right mouse button (SDL 3 is button 1)",
         [](InputSystem& s, bool d) { s.HandleEvent(MouseButton(SDL_BUTTON_RIGHT, d)); },
         [](InputSystem& s) { return s.GetMouseButton(1); },
         [](InputSystem& s) { return s.GetMouseButtonDown(1); },
         [](InputSystem& s) { return s.GetMouseButtonUp(1); }},
        {"named button from its key",
         [](InputSystem& s, bool d) { s.HandleEvent(Key(SDL_SCANCODE_SPACE, d)); },
         [](InputSystem& s) { return s.GetButton("Jump"); },
         [](InputSystem& s) { return s.GetButtonDown("Jump"); },
         [](InputSystem& s) { return s.GetButtonUp("Jump"); }},
        {"scripted named button", [](InputSystem& s, bool d) { s.SetScriptButton("Pause", d); },
         [](InputSystem& s) { return s.GetButton("Pause"); },
         [](InputSystem& s) { return s.GetButtonDown("Pause"); },
         [](InputSystem& s) { return s.GetButtonUp("Pause"); }},
    };
}

TEST_F(InputTest, PressAndReleaseEdgesShowOnTheNextFrameAndLastOneFrame) {
    // All controls share one input system, so each pass has to end with its control released and
    // its edges gone before the next begins.
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        auto expect = [&](bool held, bool down, bool up) {
            EXPECT_EQ(c.held(input_), held);
            EXPECT_EQ(c.down(input_), down);
            EXPECT_EQ(c.up(input_), up);
        };
        c.set(input_, true);
        expect(false, false, false);  // not before the next frame begins
        Frames(1);
        expect(true, true, false);
        Frames(1);
        expect(true, false, false);
        c.set(input_, false);
        // The release waits for a frame too, and the down edge from two frames ago must not come
        // back.
        expect(true, false, false);
        Frames(1);
        expect(false, false, true);
        Frames(1);
        expect(false, false, false);
    }
}

TEST_F(InputTest, TapBetweenTwoFramesIsStillOnePressAndOneRelease) {
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        c.set(input_, true);
        // Both changes arrive before a frame starts. Keeping only the latest state would lose the
        // tap, so the press gets a whole frame and the release moves to the one after.
        c.set(input_, false);
        Frames(1);
        EXPECT_TRUE(c.held(input_));
        EXPECT_TRUE(c.down(input_));
        Frames(1);
        EXPECT_FALSE(c.held(input_));
        EXPECT_TRUE(c.up(input_));
    }
}

TEST_F(InputTest, ScriptedKeyAndDeviceKeyBothHoldAndScriptReleasesBackToTheDevice) {
    input_.HandleEvent(Key(SDL_SCANCODE_A, true));
    input_.SetScriptKey(KeyCode::A, true);
    Frames(1);
    // A key is held while either the script or the device holds it. Dropping one of the two is no
    // release, so no up edge may appear.
    input_.SetScriptKey(KeyCode::A, false);
    Frames(1);
    EXPECT_TRUE(input_.GetKey(KeyCode::A));  // the keyboard still holds it
    EXPECT_FALSE(input_.GetKeyUp(KeyCode::A));
    EXPECT_TRUE(input_.anyKey());
    input_.HandleEvent(Key(SDL_SCANCODE_A, false));
    Frames(1);
    EXPECT_TRUE(input_.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(input_.anyKey());
}

TEST_F(InputTest, FingersGoThroughTheirPhasesInPixelsFromTheLowerLeft) {
    input_.SetScreenSize(1000, 500);
    // The same event is reused below, so the motion and the release carry the same touch and
    // finger ids as the press.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.2f;
    input_.HandleEvent(e);
    Frames(1);
    ASSERT_EQ(input_.touchCount(), 1);
    // SDL's large finger id is replaced by a small one, starting at 0.
    EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    // SDL gives fractions of the screen measured from the top left: x is 0.25 * 1000 = 250 and y
    // is (1 - 0.2) * 500 = 400.
    EXPECT_EQ(input_.GetTouch(0).position, (Vector2{250, 400}));

    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.3f;
    input_.HandleEvent(e);
    Frames(1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
    // From 250 to 0.3 * 1000 = 300 is 50 pixels; y was not changed.
    EXPECT_EQ(input_.GetTouch(0).deltaPosition, (Vector2{50, 0}));
    Frames(1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);

    e.type = SDL_FINGERUP;
    input_.HandleEvent(e);
    input_.SetScriptTouch(4, {10, 20}, true);
    Frames(1);
    // A lifted finger stays listed for one frame so that its Ended phase can be seen. It is
    // counted here beside the new scripted touch, which keeps its own id 4, and is gone a frame
    // later.
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input_.GetTouch(1).fingerId, 4);
    EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(input_.touchCount(), 1);
}

TEST_F(InputTest, MouseActsAsFingerZeroWhenThePlatformSaysSo) {
    input_.SetScreenSize(800, 600);
    input_.SetMouseDrivesTouch(true);
    input_.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 100, 100));
    Frames(1);
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    // The event's y of 100 from the top becomes 600 - 100 = 500 from the bottom.
    EXPECT_EQ(input_.GetTouch(0).position, (Vector2{100, 500}));
    input_.HandleEvent(MouseMotion(110, 100, 10, 0));
    Frames(1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
    input_.HandleEvent(MouseButton(SDL_BUTTON_LEFT, false, 110, 100));
    Frames(1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST(InputFacade, ReadsTheCurrentRuntimeAndZerosWithoutAnInputSystem) {
    Runtime bare;
    // Stepping makes this runtime the current one. It has no input system, so the facade has to
    // answer with false and zero.
    bare.Step(kFrame);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);

    Runtime rt;
    auto& input = rt.GetOrAddSystem<InputSystem>();
    input.SetScriptKey(KeyCode::Space, true);
    input.SetScriptMousePosition({12, 34});
    // This step moves the facade over to rt and also starts the frame in which the scripted input
    // becomes visible.
    rt.Step(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), (Vector3{12, 34, 0}));
}

}  // namespace
}  // namespace engine::testing
