/*
 * Drives the on-screen touch controls with scripted fingers and reads the result through the same
 * Input calls a game uses. The fixture loads the real control template, makes it the active rig
 * and turns virtual input on; from there a touch goes to the input system, a frame passes it to a
 * stick or button, and axes and named buttons report it. The tests cover stick values, which
 * finger owns what, button timing, tints, hiding and showing, and switching the rig off.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/touch/TouchButton.h"
#include "engine/ui/touch/TouchControls.h"
#include "engine/ui/touch/TouchStick.h"

using namespace engine;
using namespace engine::test;

namespace {

struct TouchRig : ::testing::Test {
    Runtime rt;
    InputSystem& input = rt.GetOrAddSystem<InputSystem>();
    UISystem& ui = rt.GetOrAddSystem<UISystem>();
    TouchControls* rig = nullptr;

    // The order matters: types and the content root have to be in place before the template loads,
    // and the rig has to exist before it can be made active. The asserts end the setup early, so a
    // test does not go on to use a null rig.
    void SetUp() override {
        rt.MakeCurrent();  // input is read from the running scene
        RegisterUiTypesOnce();
        Content::Configure(BB_SOURCE_CONTENT_DIR, {});
        ui.SetScreenSize({1280, 720});
        auto tpl = Resources::Load<Template>("Objects/Control/OBJ_touchControls");
        ASSERT_TRUE(tpl);
        GameObject* obj = rt.Instantiate(*tpl->root());
        rig = obj->GetComponent<TouchControls>();
        ASSERT_NE(rig, nullptr);
        rig->MakeActive();
        input.SetUseVirtualInput(true);
        // One frame lays the controls out, which CentreOf relies on.
        Step();
    }
    void Step() { rt.Step(1.0f / 60.0f); }
    TouchStick* Stick(const char* name) {
        // The result of Find is used unchecked, so the name must exist in the template.
        return rig->transform()->Find(name)->gameObject()->GetComponent<TouchStick>();
    }
    // Converts from the control's own rectangle to screen pixels, so tests follow the template's
    // layout and hold no positions of their own.
    Vector2 CentreOf(const char* path) {
        const RectTransform* r =
            rig->transform()->Find(path)->gameObject()->GetComponent<RectTransform>();
        return r->LocalToScreen(r->rect().center());
    }
    // Keeping down true at a new position drags the finger; each call takes one frame.
    void Touch(int finger, Vector2 px, bool down) {
        input.SetScriptTouch(finger, px, down);
        Step();
    }
};

TEST_F(TouchRig, DraggingTheLeftStickMovesHorizontalAndVertical) {
    const Vector2 centre = CentreOf("LeftStick/Base");
    // Half the radius, so the expected axis value is 0.5 whatever radius the template sets.
    const float half = Stick("LeftStick")->radius * 0.5f;
    Touch(0, centre, true);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4f);
    Touch(0, centre + Vector2{half, half}, true);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.5f, 1e-3f);
    // The right stick's axis stays at zero while only the left one is held.
    EXPECT_EQ(Input::GetAxis("R-Analog X"), 0.0f);
    // The knob follows, and far drags stop at the rim.
    const RectTransform* knob = Stick("LeftStick")->knob.get();
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{half, half}));
    // 1000 pixels is far beyond the radius, so the value stops at -1.
    Touch(0, centre + Vector2{0, -1000}, true);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f, 1e-4f);
    // Let go away from the centre, yet both axes and the knob go back to zero.
    Touch(0, centre + Vector2{half, half}, false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(TouchRig, EachFingerOwnsTheStickItStartedOn) {
    const Vector2 left = CentreOf("LeftStick/Base"), right = CentreOf("RightStick/Base");
    // Both fingers land before the same frame, so two presses have to be told apart in one step.
    input.SetScriptTouch(0, left, true);
    input.SetScriptTouch(1, right, true);
    Step();
    input.SetScriptTouch(0, left + Vector2{-35, 0}, true);
    // The right finger strays over the left zone; it still drives the right stick.
    input.SetScriptTouch(1, left + Vector2{0, 35}, true);
    Step();
    // The radius is 70, so 35 pixels to the left is -35 / 70 = -0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-3f);
    // From the right stick's centre this finger is far to the left, so its axis is held at -1.
    EXPECT_NEAR(Input::GetAxis("R-Analog X"), -1.0f, 1e-3f);
    input.SetScriptTouch(1, right, false);
    Step();
    EXPECT_EQ(Input::GetAxis("R-Analog X"), 0.0f);
    // Lifting the right finger must not disturb the stick the left one still holds.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-3f);
}

// Reads "Jump" the way game code does: in Update.
class JumpProbe : public Behaviour {
    BB_COMPONENT(JumpProbe)
  public:
    std::string seen;  // per frame: D down, U up, H held, . nothing
    void Update() override {
        // Down and up are tested before held, so a frame where a press both begins and is held is
        // written as D.
        seen += Input::GetButtonDown("Jump") ? 'D'
                : Input::GetButtonUp("Jump") ? 'U'
                : Input::GetButton("Jump")   ? 'H'
                                             : '.';
    }
};

TEST_F(TouchRig, ButtonsReadLikeKeysOnTheFrameAfterThePress) {
    auto* probe = rt.CreateObject("Probe")->AddComponent<JumpProbe>();
    const Vector2 jump = CentreOf("JumpButton");
    // The press reaches Update one frame late: this step writes a dot, the next two D and H, the
    // release step still H, and the two after it U and a dot, which makes ".DHHU.".
    Touch(2, jump, true);
    Step();
    Step();
    Touch(2, jump, false);
    Step();
    Step();
    EXPECT_EQ(probe->seen, ".DHHU.");
    EXPECT_FALSE(Input::GetButton("Pause"));

    // Without the touch flag the rig is not asked.
    input.SetUseVirtualInput(false);
    Touch(2, jump, true);
    Step();
    // The six earlier marks and two more dots: with virtual input off, the press is not seen in
    // either frame.
    EXPECT_EQ(probe->seen, ".DHHU...");
}

// Every button darkens under the finger and looks as before once let go; the pause button, laid
// clear over the HUD's own pause control, shows only while held.
TEST_F(TouchRig, ButtonsShowAPressedTintWhileHeld) {
    for (const char* name : {"JumpButton", "PauseButton"}) {
        SCOPED_TRACE(name);
        const Graphic* look = rig->transform()->Find(name)->gameObject()->GetComponent<Graphic>();
        ASSERT_TRUE(look);
        const Color rest = look->drawColor();
        Touch(3, CentreOf(name), true);
        const Color held = look->drawColor();
        // Two ways to show a press: the clear pause button gains alpha, while a visible one may
        // get darker instead.
        EXPECT_TRUE(held.a > rest.a || held.r + held.g + held.b < rest.r + rest.g + rest.b);
        EXPECT_GT(held.a, 0.2f);
        Touch(3, CentreOf(name), false);
        // Compared exactly, so the resting colour must be restored and not just approached.
        EXPECT_EQ(look->drawColor(), rest);
    }
    const Graphic* pause =
        rig->transform()->Find("PauseButton")->gameObject()->GetComponent<Graphic>();
    EXPECT_EQ(pause->drawColor().a, 0.0f);
}

TEST_F(TouchRig, HiddenControlsIgnoreTouchesAndShowingFadesThemIn) {
    const Vector2 centre = CentreOf("LeftStick/Base");
    Touch(0, centre, true);
    rig->HideControls(false);
    // Checked without a step: hiding lets go of the stick at once, although the finger is still
    // down.
    EXPECT_FALSE(Stick("LeftStick")->held());
    Touch(0, centre + Vector2{35, 0}, true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Touch(0, centre, false);
    // A fresh press tests a second case, since the finger before it had landed while the stick was
    // visible.
    Touch(0, centre, true);
    Touch(0, centre + Vector2{35, 0}, true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Touch(0, centre, false);
    // Nothing at all is drawn while hidden, not even transparent vertices.
    EXPECT_TRUE(ui.drawList().vertices.empty());

    rig->ShowControls(true);
    Step();
    const size_t fading = ui.drawList().vertices.size();
    EXPECT_GT(fading, 0u);
    // Taken one frame into the fade, so the alpha twenty frames later, a third of a second, has to
    // be higher.
    const uint8_t alphaEarly = ui.drawList().vertices[0].a;
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_GT(ui.drawList().vertices[0].a, alphaEarly);
    EXPECT_EQ(CentreOf("LeftStick/Base"), centre);  // slid back into place
    Touch(0, centre, true);
    Touch(0, centre + Vector2{35, 0}, true);
    // Touches work again after showing, with 35 of the 70 pixel radius giving 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3f);

    // The finger is still down here, so the reset itself has to clear the axis.
    rig->ResetAllSwitches(true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchRig, ADisabledRigStopsAnsweringAndResumesWhenEnabled) {
    EXPECT_TRUE(rig->isActiveRig());
    rig->gameObject()->SetActive(false);
    // Deactivating withdraws the rig from the input system at once, with no frame between.
    EXPECT_EQ(input.virtualInput(), nullptr);
    rig->gameObject()->SetActive(true);
    // Activating the object is enough to take the role back; MakeActive is not called again.
    EXPECT_TRUE(rig->isActiveRig());
}

}  // namespace
