/*
 * Checks that toggles and buttons report changes to code callbacks and to named operations bound
 * on other components, and that their graphics follow their state. Receiver logs the calls it gets
 * as text, so a test can compare their order and arguments at once. Bindings find operations by
 * name in the type registry, so RegisterOnce must run before a test that fires them. The last test
 * builds the same wiring from a JSON scene in a temporary directory, which means switching the
 * process-wide content root and putting it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestScene.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::test;

namespace {

class Receiver : public Behaviour {
    BB_COMPONENT(Receiver)
  public:
    // In call order, so a test sees which binding ran first as well as what it passed.
    std::vector<std::string> calls;
    void Sound(bool on) { calls.push_back(on ? "sound on" : "sound off"); }
    void Level(int n) { calls.push_back("level " + std::to_string(n)); }
    void Quit() { calls.push_back("quit"); }
};

void RegisterOnce() {
    static bool done = false;
    // The registry outlives each test, so the flag keeps the operations from being added again
    // when the next test calls this.
    if (done) return;
    done = true;
    RegisterUiTypesOnce();
    TypeRegistry& r = TypeRegistry::Instance();
    r.Component<Receiver>()
        .Operation("Sound", &Receiver::Sound)
        .Operation("Level", &Receiver::Level)
        .Operation("Quit", &Receiver::Quit);
}

// The integer matters to operations that take one; "Quit" ignores it, and a toggle passes its own
// state instead.
OperationBinding Bind(Component* target, const char* op, int i = 0) {
    OperationBinding b;
    b.target = target;
    b.operation = op;
    b.intArgument = i;
    return b;
}

TEST(UiControls, ToggleChangesCallTheirBindingsWithTheNewState) {
    RegisterOnce();
    UiScene s;
    Receiver* rx = s.rt.CreateObject("Settings")->AddComponent<Receiver>();
    Toggle* toggle = s.Add("Sound", nullptr)->AddComponent<Toggle>();
    // The Image gives the toggle something to draw and to be hit by the pointer later in the test.
    toggle->gameObject()->AddComponent<Image>();
    Image* check = s.AddImage("Check", toggle->gameObject());
    Image* cross = s.AddImage("Cross", toggle->gameObject());
    toggle->graphicOn = check;
    toggle->graphicOff = cross;
    toggle->onValueChangedBindings.push_back(Bind(rx, "Sound"));
    // A target given as the object (its Transform) finds the component with the operation.
    toggle->onValueChangedBindings.push_back(Bind(rx->transform(), "Level", 9));
    std::vector<bool> heard;
    toggle->AddOnValueChanged([&](bool on) { heard.push_back(on); });
    s.Step();
    // An image here takes four vertices, so 8 means two are drawn: the box and one mark. Had the
    // hidden cross been drawn too, there would be 12.
    EXPECT_EQ(s.ui.drawList().vertices.size(), 8u);  // box and check mark
    EXPECT_FALSE(cross->shownByOwner());

    toggle->SetIsOn(false);
    // The state replaces the 9 stored in the second binding: off arrives as false for "Sound" and
    // as 0 for "Level".
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"sound off", "level 0"}));
    EXPECT_EQ(heard, std::vector<bool>{false});
    s.Step();
    EXPECT_EQ(s.ui.drawList().vertices.size(), 8u);  // box and cross
    EXPECT_FALSE(check->shownByOwner());
    EXPECT_TRUE(cross->shownByOwner());

    toggle->SetIsOn(false);  // no change, no call
    toggle->SetIsOnWithoutNotify(true);
    // Still the two calls from the first change, since setting the same value and setting without
    // notifying both stay silent.
    EXPECT_EQ(rx->calls.size(), 2u);
    EXPECT_TRUE(toggle->isOn);

    // The middle of the screen is also the middle of a default placement, so this lands on the
    // toggle.
    s.Pointer({640, 360}, true);
    s.Pointer({640, 360}, false);  // a tap flips it like SetIsOn
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(rx->calls.back(), "level 0");
    // Two calls per notified change: indices 0 and 1 came from SetIsOn, 2 and 3 from the tap.
    EXPECT_EQ(rx->calls[2], "sound off");
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST(UiControls, ButtonsCallBoundOperationsWithTheirArguments) {
    RegisterOnce();
    // Must exist before the click, as it has to catch the message logged during it.
    LogCapture log;
    UiScene s;
    Receiver* rx = s.rt.CreateObject("Menu")->AddComponent<Receiver>();
    Button* button = s.Add("Go", nullptr)->AddComponent<Button>();
    button->onClickBindings = {Bind(rx, "Level", 3), Bind(rx, "Quit"), Bind(rx, "Missing")};
    button->Click();
    // The unknown third operation is logged and adds no call, while the two before it still run.
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"level 3", "quit"}));
    EXPECT_TRUE(log.Contains("no operation \"Missing\""));

    // Content can press it through the registry too.
    TypeRegistry::Instance().CallOperation(*button, "Click", {});
    // The second press repeats both working bindings, 2 + 2 = 4.
    EXPECT_EQ(rx->calls.size(), 4u);
}

TEST(UiControls, ButtonTintFollowsPressAndInteractable) {
    UiScene s;
    Button* button = s.Add("Go", nullptr)->AddComponent<Button>();
    Image* img = button->gameObject()->AddComponent<Image>();
    s.Step();
    EXPECT_EQ(img->tint(), button->colors.normalColor);
    s.Pointer({640, 360}, true);
    // Read while the pointer is still down; the next call releases it and the tint returns to
    // normal.
    EXPECT_EQ(img->tint(), button->colors.pressedColor);
    s.Pointer({640, 360}, false);
    EXPECT_EQ(img->tint(), button->colors.normalColor);
    button->interactable = false;
    // The tint is brought up to date by a frame, so the flag alone would not show yet.
    s.Step();
    EXPECT_EQ(img->tint(), button->colors.disabledColor);
    // Half of 255 is 127.5, which rounds to 128. Vertex 0 belongs to the button's image, the sole
    // graphic in this scene.
    EXPECT_EQ(s.ui.drawList().vertices[0].a, 128);  // the disabled colour is half transparent
}

TEST(UiControls, ContentDescribesElementsAndTheirBindings) {
    RegisterUiTypesOnce();
    RegisterOnce();
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("bb-ui-content-test-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/menu.json") << R"({"objects": [
      {"name": "Menu", "components": [{"type": "Receiver"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
        {"name": "Play",
         "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
           "anchoredPosition": [0, -100], "sizeDelta": [200, 60]},
          {"type": "Image", "shape": "RoundedRect", "color": "#3366FF"},
          {"type": "Button", "colors": {"pressedColor": [1, 0, 0, 1]},
           "onClick": [{"target": {"ref": "Menu", "component": "Receiver"},
                        "operation": "Level", "intArgument": 2}]}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform"},
            {"type": "Text", "text": "Play", "fontSize": 32, "alignment": "MiddleCenter"}]}]}]}
    ]})";
    // The content root must point at the temporary directory before the scene is loaded by name.
    Content::Configure(dir, {});
    UiScene s;
    Content::Attach(s.rt);
    s.rt.LoadSceneImmediate("menu");
    s.Step();
    auto* rx = s.rt.Find("Menu")->GetComponent<Receiver>();
    auto* play = s.rt.Find("Canvas/Play")->GetComponent<RectTransform>();
    // The anchor is the screen's middle, (640, 360), and the anchored position adds (0, -100),
    // giving (640, 260).
    EXPECT_EQ(play->LocalToScreen(play->rect().center()), (Vector2{640, 260}));
    EXPECT_EQ(play->rect().size(), (Vector2{200, 60}));
    EXPECT_EQ(play->GetComponent<Button>()->colors.pressedColor, Color::red());

    std::string error;
    // Clicks by path, which exercises the binding whose target the JSON names by reference; the 2
    // in the expected call is its intArgument.
    EXPECT_TRUE(s.ui.ClickPath("Canvas/Play", error)) << error;
    EXPECT_EQ(rx->calls, std::vector<std::string>{"level 2"});
    // The root is shared by the whole process, so it is restored before the directory goes, or
    // later tests would look for content in a deleted place.
    Content::Configure(BB_SOURCE_CONTENT_DIR, {});
    fs::remove_all(dir);
}

}  // namespace
