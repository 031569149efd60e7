/*
 * Checks who answers an input query when a touch rig, the keyboard, the mouse and an automation
 * script compete. The single test holds real inputs first, then switches the rig on, drives an
 * axis by script, and switches the rig off. All steps share the fixture's `input_`, so each block
 * relies on the state left by the one before.
 */
#include "engine/input/VirtualInput.h"

#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing {
namespace {

// A rig with one stick axis, a "Pause" button and mouse button 1.
class FakeRig : public VirtualInput {
  public:
    bool HasAxis(std::string_view name) override { return name == "Horizontal"; }
    // Raw and smoothed values differ so that the test can tell which of the two queries reached
    // the rig.
    float GetAxis(std::string_view, bool raw) override { return raw ? 1.0f : 0.75f; }
    bool HasButton(std::string_view name) override { return name == "Pause"; }
    bool GetButton(std::string_view) override { return pause; }
    bool GetButtonDown(std::string_view) override { return pause; }
    bool GetButtonUp(std::string_view) override { return false; }
    bool HasMouseButton(int button) override { return button == 1; }
    bool GetMouseButton(int) override { return true; }

    bool pause = true;
};

TEST_F(InputTest, TouchRigAnswersNamedQueriesOnlyWhileTouchInputIsOn) {
    FakeRig rig;
    input_.SetVirtualInput(&rig);
    input_.SetScriptKey(KeyCode::W, true);
    input_.SetScriptKey(KeyCode::D, true);
    input_.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true));
    // Gives the smoothed horizontal axis time to climb to full while D is held; the last block
    // expects exactly 1.
    Frames(30);

    input_.SetUseVirtualInput(true);
    EXPECT_EQ(input_.GetAxis("Horizontal"), 0.75f);
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(input_.GetAxis("Vertical"), 0.0f) << "the keyboard does not leak into touch play";
    EXPECT_TRUE(input_.GetButtonDown("Pause"));
    EXPECT_FALSE(input_.GetButton("Jump"));
    EXPECT_TRUE(input_.GetMouseButton(1));
    EXPECT_TRUE(input_.GetMouseButton(0)) << "buttons the rig does not claim stay with the mouse";

    input_.SetScriptAxis("Vertical", -1.0f);
    Frames(1);
    EXPECT_EQ(input_.GetAxis("Vertical"), -1.0f) << "the automation script still drives";

    input_.SetUseVirtualInput(false);
    EXPECT_EQ(input_.GetAxis("Horizontal"), 1.0f);
    // The rig's `pause` is still true here, so a false answer shows that the rig is no longer
    // asked.
    EXPECT_FALSE(input_.GetButton("Pause"));
    EXPECT_FALSE(input_.GetMouseButton(1));
}

}  // namespace
}  // namespace engine::testing
