/*
 * Checks how input sources become axis values. Tests feed scripted or SDL input to the fixture's
 * input system, advance frames so that it takes effect, and compare the smoothed GetAxis with the
 * immediate GetAxisRaw. The ramp tests replace the map's rates with the engine defaults, while the
 * others use the fixture's map as it is.
 */
#include <algorithm>

#include "engine/input/InputMap.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing {
namespace {

// The smoothing itself, at the engine's default rates: the game's map tunes its keys faster.
class KeyRampTest : public InputTest {
  protected:
    KeyRampTest() {
        InputMap map;
        EXPECT_EQ(LoadInputMapFile(BB_SOURCE_CONTENT_DIR "/input.json", map), "");
        // A default-constructed AxisDef supplies the rates, so names and sources still come from
        // the game's file and only the speeds change. The tests below expect those defaults to
        // give 3 per second, or 0.05 per frame.
        for (AxisDef& axis : map.axes) {
            axis.gravity = AxisDef{}.gravity;
            axis.sensitivity = AxisDef{}.sensitivity;
        }
        input_.SetInputMap(map);
    }
};

TEST_F(KeyRampTest, HeldKeyRampsAtThreePerSecondUpToOne) {
    input_.SetScriptKey(KeyCode::D, true);
    // Full value is reached at frame 20 (20 * 0.05 = 1); the last five frames check that the ramp
    // stops there.
    for (int n = 1; n <= 25; ++n) {
        Frames(1);
        EXPECT_NEAR(input_.GetAxis("Horizontal"), std::min(1.0f, 3.0f * n * kFrame), 1e-4f) << n;
        EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
    }
}

TEST_F(KeyRampTest, ReleasedKeyDecaysToZeroWhileRawDropsAtOnce) {
    input_.SetScriptKey(KeyCode::W, true);
    Frames(30);
    ASSERT_FLOAT_EQ(input_.GetAxis("Vertical"), 1.0f);
    input_.SetScriptKey(KeyCode::W, false);
    for (int n = 1; n <= 25; ++n) {
        Frames(1);
        EXPECT_NEAR(input_.GetAxis("Vertical"), std::max(0.0f, 1.0f - 3.0f * n * kFrame), 1e-4f);
        EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);
    }
}

TEST_F(KeyRampTest, ReversingJumpsToZeroThenRampsTheOtherWay) {
    input_.SetScriptKey(KeyCode::D, true);
    Frames(30);
    input_.SetScriptKey(KeyCode::D, false);
    input_.SetScriptKey(KeyCode::A, true);
    // The old value of 1 is dropped, not unwound: the first frame already reads -0.05, where a
    // plain ramp down would still read 0.95.
    for (int n = 1; n <= 5; ++n) {
        Frames(1);
        EXPECT_NEAR(input_.GetAxis("Horizontal"), -3.0f * n * kFrame, 1e-4f) << n;
    }
}

TEST_F(KeyRampTest, StrongestSourceOfAnAxisWins) {
    input_.SetScriptKey(KeyCode::D, true);
    Frames(10);  // A/D at 0.5
    input_.SetScriptKey(KeyCode::Right, true);
    Frames(1);  // arrows at 0.05, A/D at 0.55
    EXPECT_NEAR(input_.GetAxis("Horizontal"), 0.55f, 1e-4f);
    input_.SetScriptKey(KeyCode::D, false);
    Frames(10);  // A/D decayed to 0.05, arrows at 0.55
    EXPECT_NEAR(input_.GetAxis("Horizontal"), 0.55f, 1e-4f);
}

// The shipped map: a released key lets go within two frames and a held one is at full tilt within
// five, while the sticks keep their dead zone (below).
TEST_F(InputTest, MovementKeysRampFastAndSnapOnRelease) {
    for (const char* axis : {"Horizontal", "Vertical"}) {
        const KeyCode key = axis[0] == 'H' ? KeyCode::D : KeyCode::W;
        input_.SetScriptKey(key, true);
        Frames(5);
        EXPECT_FLOAT_EQ(input_.GetAxis(axis), 1.0f) << axis;
        input_.SetScriptKey(key, false);
        Frames(2);
        EXPECT_FLOAT_EQ(input_.GetAxis(axis), 0.0f) << axis;
    }
}

TEST_F(InputTest, StickValuesLoseTheDeadZoneAndAreNotSmoothed) {
    struct Case {
        float in, out;
    };
    // The dead zone is 0.19 and the rest is stretched back to the full range with its sign kept:
    // 0.6 becomes (0.6 - 0.19) / (1 - 0.19), about 0.506.
    const Case cases[] = {
        {0.1f, 0}, {0.19f, 0}, {0.6f, 0.41f / 0.81f}, {1.0f, 1}, {-0.6f, -0.41f / 0.81f}};
    for (const Case& c : cases) {
        input_.SetScriptAxis("R-Analog X", c.in);
        Frames(1);
        EXPECT_NEAR(input_.GetAxisRaw("R-Analog X"), c.out, 1e-5f) << c.in;
        EXPECT_NEAR(input_.GetAxis("R-Analog X"), c.out, 1e-5f) << c.in;
    }
}

TEST_F(InputTest, MouseAxesArePixelDeltaTimesATenthWithUpPositive) {
    input_.SetScreenSize(800, 600);
    // Sets a known position with no movement, so the next event is the only source of the delta.
    input_.HandleEvent(MouseMotion(100, 100, 0, 0));
    Frames(1);
    input_.HandleEvent(MouseMotion(130, 120, 30, 20));  // right and down on screen
    Frames(1);
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), -2.0f);
    // Events count y from the top and mousePosition from the bottom: 600 - 120 = 480.
    EXPECT_EQ(input_.mousePosition(), (Vector2{130, 480}));
    // Scripted positions already count from the bottom. The delta comes from the last position:
    // (150, 500) - (130, 480) = (20, 20), a tenth of which is 2 on both axes.
    input_.SetScriptMousePosition({150, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 2.0f);
    Frames(1);
    EXPECT_EQ(input_.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, ScriptedAxisOverridesDevicesUntilReleased) {
    input_.HandleEvent(Key(SDL_SCANCODE_D, true));
    Frames(1);
    ASSERT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
    input_.SetScriptAxis("Horizontal", -0.6f);
    Frames(1);
    // A scripted value passes through the dead zone like a stick's, and it wins although D is
    // still held.
    EXPECT_NEAR(input_.GetAxisRaw("Horizontal"), -0.41f / 0.81f, 1e-5f);
    EXPECT_NEAR(input_.GetAxis("Horizontal"), -0.41f / 0.81f, 1e-5f);
    input_.ReleaseScriptAxis("Horizontal");
    Frames(1);
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_GT(input_.GetAxis("Horizontal"), 0.0f);
}

// Names are remembered by where their text lies; a buffer that holds another name later must
// still find that name's axis.
TEST_F(InputTest, ANameBufferReusedForAnotherNameFindsTheOtherAxis) {
    input_.SetScriptAxis("Mouse X", 1);
    input_.SetScriptAxis("Mouse Y", -1);
    Frames(1);
    char name[8] = "Mouse X";
    EXPECT_EQ(input_.GetAxisRaw(name), 1.0f);
    // Address and length stay the same and only one letter changes, so a lookup that trusted the
    // pointer alone would return the axis of Mouse X.
    name[6] = 'Y';
    EXPECT_EQ(input_.GetAxisRaw(name), -1.0f);
    name[6] = 'X';
    EXPECT_EQ(input_.GetAxisRaw(name), 1.0f);
}

}  // namespace
}  // namespace engine::testing
