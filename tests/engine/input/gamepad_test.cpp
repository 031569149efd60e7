// A virtual controller made through SDL walks the whole path: hot-plug, axis scaling, dead zone.
#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing {
namespace {

class GamepadTest : public InputTest {
  protected:
    void SetUp() override {
        // Machines without controller support skip these tests instead of failing them.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no controller support here: " << SDL_GetError();
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        // Delivers the hot-plug event, on which the input system opens the controller. It must
        // come before the lookup below, because SDL finds a joystick by instance id only once it
        // is open.
        Pump();
        ASSERT_EQ(input_.controllerCount(), 1);
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    // Virtual stick and button values take effect when SDL updates its joysticks, which polling
    // does. Call this after Stick or Button and before Frames.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_.HandleEvent(e);
    }
    void Stick(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, SticksAndButtonsFeedTheMapUntilTheControllerIsUnplugged) {
    // 0.6 of full travel becomes 0.41 / 0.81 after the dead zone; the wider tolerance below allows
    // for rounding to a 16-bit integer.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.6f * 32767));
    // SDL's y axis is negative upwards, so a full push up has to read as +1.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    Stick(SDL_CONTROLLER_AXIS_RIGHTY, static_cast<Sint16>(0.1f * 32767));
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    input_.SetScriptKey(KeyCode::D, true);
    Pump();
    Frames(1);
    EXPECT_NEAR(input_.GetAxis("Horizontal"), 0.41f / 0.81f, 1e-3f) << "the stick beats the key";
    EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input_.GetAxis("R-Analog Y"), 0.0f);
    EXPECT_TRUE(input_.GetButtonDown("Jump"));
    EXPECT_TRUE(input_.GetButtonDown("Pause"));
    EXPECT_TRUE(input_.anyKey());

    // The key is let go first, or it would keep Horizontal away from zero.
    input_.SetScriptKey(KeyCode::D, false);
    SDL_JoystickDetachVirtual(device_);
    Pump();
    Frames(1);
    EXPECT_EQ(input_.controllerCount(), 0);
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(input_.GetAxis("Vertical"), 0.0f);
    // The test never lifts button A; unplugging alone has to produce the release edge.
    EXPECT_TRUE(input_.GetButtonUp("Jump"));
}

}  // namespace
}  // namespace engine::testing
