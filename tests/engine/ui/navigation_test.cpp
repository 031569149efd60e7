// Keyboard and gamepad navigation: focus moves, "Submit", "Cancel", and when the focus shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "UiTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullDevice.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelAction.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::test;

namespace {

// Adds key and button input to the UI scene, and counts clicks by control name.
struct NavScene : UiScene {
    InputSystem& input = rt.GetOrAddSystem<InputSystem>();
    std::map<std::string, int> clicks;

    NavScene() {
        // The map is read straight from the source content directory, so it loads even while a
        // test has pointed the content root elsewhere.
        const std::string error = input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json");
        EXPECT_TRUE(error.empty()) << error;
    }

    // A 100x60 button centred at `centre` (window pixels, canvas at the reference size).
    Button* AddButton(const char* name, Vector2 centre, GameObject* parent = nullptr) {
        // With both anchors at {0, 0} the offsets are plain canvas coordinates: centre {340, 560}
        // gives corners {290, 530} and {390, 590}.
        const Vector2 half{50, 30};
        GameObject* go = Add(name, parent, {{0, 0}, {0, 0}, centre - half, centre + half});
        go->AddComponent<Image>();
        Button* b = go->AddComponent<Button>();
        // The callback keeps the name pointer, so pass a string that outlives the scene, such as a
        // literal. An entry appears in the map with its first click, which is why an empty map
        // means nothing was clicked.
        b->AddOnClick([this, name] { ++clicks[name]; });
        return b;
    }
    void Key(KeyCode key, bool down) {
        input.SetScriptKey(key, down);
        Step();
    }
    // Takes two frames, one that sees the key go down and one that sees it come up.
    void Tap(KeyCode key) {
        Key(key, true);
        Key(key, false);
    }
    // Vertices the focus outline adds: amber #FFB020.
    int OutlineVertices() const {
        // Counts by exact colour, so a test must not draw other graphics in this amber; alpha is
        // not compared.
        int n = 0;
        for (const UiVertex& v : ui.drawList().vertices)
            n += v.r == 255 && v.g == 176 && v.b == 32 ? 1 : 0;
        return n;
    }
};

TEST(UiNavigation, ArrowsMoveToTheNearestControlInTheirDirection) {
    NavScene s;
    // Larger y is higher on screen: A, B and C form the upper row, D, E and the disabled button
    // the lower one, with F to the right and G between the rows on the left.
    Button* a = s.AddButton("A", {340, 560});
    Button* b = s.AddButton("B", {640, 560});
    Button* c = s.AddButton("C", {940, 560});
    Button* d = s.AddButton("D", {340, 160});
    Button* e = s.AddButton("E", {640, 160});
    Button* f = s.AddButton("F", {1100, 330});
    Button* g = s.AddButton("G", {460, 260});
    // Lies straight between B and E, so Down from B would stop here if inactive controls were
    // considered.
    s.AddButton("Hidden", {640, 360})->gameObject()->SetActive(false);
    Button* off = s.AddButton("Disabled", {800, 160});
    // Lies between E and F, to catch a Right from E that fails to skip it.
    off->interactable = false;
    s.Step();
    // Nothing has focus until a navigation key is used, even though controls are on screen.
    EXPECT_EQ(s.ui.focused(), nullptr);

    // The first press only shows the focus, on the first control shown.
    s.Tap(KeyCode::Right);
    EXPECT_TRUE(s.ui.focusShown());
    EXPECT_EQ(s.ui.focused(), a);
    EXPECT_EQ(s.OutlineVertices(), 32);

    struct Case {
        Button* from;
        KeyCode key;
        Button* to;
    };
    // Two cases rest on the geometry. From D, A is 400 straight up while G is only about 156 away
    // but 50 degrees off the upward line, and A wins. From C, F is 160 right and 230 down, 55
    // degrees off the rightward line, so it is reached by the fallback and not by the cone.
    const Case cases[] = {
        {a, KeyCode::Right, b},
        {b, KeyCode::Down, e},  // past the inactive one
        {a, KeyCode::Left, a},  // nothing there
        {c, KeyCode::Down, f},
        {d, KeyCode::Up, a},  // in line beats a nearer diagonal one
        {d, KeyCode::Right, e},
        {e, KeyCode::Right, f},  // past the non-interactable one
        {g, KeyCode::Left, d},
        {c, KeyCode::Right, f},  // nothing within the cone: the nearest beside it
        {f, KeyCode::Right, f},
    };
    for (const Case& k : cases) {
        // The focus is already showing, so a single tap moves it; from a hidden focus the first
        // tap would be spent on revealing it.
        s.ui.SetFocus(k.from);
        s.Tap(k.key);
        EXPECT_EQ(s.ui.focused(), k.to) << k.from->objectName() << " " << static_cast<int>(k.key)
                                        << " went to " << s.ui.focused()->objectName();
    }
    // Moving the focus must not press the controls it passes over.
    EXPECT_TRUE(s.clicks.empty());
}

TEST(UiNavigation, SubmitClicksTheFocusedControlWithItsFeedbackWhilePaused) {
    NavScene s;
    // The test supplies the device so that it can ask how many sounds are playing.
    auto& audio = s.rt.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullDevice>()));
    Button* play = s.AddButton("Play", {440, 360});
    // 800 samples at 8000 a second last 0.1 s, long enough to be found playing just after the
    // press and over within the eight frames waited further down.
    play->clickSound = AudioClip::FromSamples("click", 8000, 1, std::vector<std::int16_t>(800));
    Toggle* sound =
        s.Add("Sound", nullptr, {{0, 0}, {0, 0}, {790, 330}, {890, 390}})->AddComponent<Toggle>();
    sound->gameObject()->AddComponent<Image>();
    // Stops game time, so the press feedback checked below has to run on real time. The scale is
    // global and is set back to 1 at the end of the test.
    Time::SetTimeScale(0);
    s.Step();

    s.Tap(KeyCode::Return);  // shows the focus, presses nothing
    EXPECT_EQ(s.ui.focused(), play);
    EXPECT_TRUE(s.clicks.empty());

    s.Key(KeyCode::Return, true);
    // The click comes with the key going down, unlike the pointer's, which waits for the release.
    EXPECT_EQ(s.clicks["Play"], 1);
    EXPECT_EQ(audio.device().playingCount(), 1);
    EXPECT_EQ(play->transform()->localScale(), (Vector3{0.95f, 0.95f, 0.95f}));
    EXPECT_EQ(play->GetComponent<Image>()->tint(), play->colors.pressedColor);
    s.Key(KeyCode::Return, false);
    // Five frames are 5/60 = 0.083 s, just past the 0.08 s the feedback lasts.
    for (int i = 0; i < 5; ++i) s.Step();  // 0.08 s of real time and a frame more
    EXPECT_EQ(play->transform()->localScale(), Vector3::one());
    EXPECT_EQ(play->GetComponent<Image>()->tint(), play->colors.normalColor);

    // A script's tap, down and up between two frames, counts as a press.
    s.input.SetScriptKey(KeyCode::Return, true);
    // No frame runs between down and up, so a check of the key's current state alone would miss
    // this press.
    s.input.SetScriptKey(KeyCode::Return, false);
    s.Step();
    EXPECT_EQ(s.clicks["Play"], 2);
    // Eight frames are 0.133 s, past the clip's 0.1 s, so the next count starts from silence.
    for (int i = 0; i < 8; ++i) s.Step();  // the click sounds out
    EXPECT_EQ(audio.device().playingCount(), 0);
    s.ui.SetClickVolume(0);  // as the game's sound-effects switch does
    s.Tap(KeyCode::Return);
    EXPECT_EQ(s.clicks["Play"], 3);
    // The click was counted but started no sound at volume 0.
    EXPECT_EQ(audio.device().playingCount(), 0);

    // The gamepad's south button, through the named button.
    s.Tap(KeyCode::Right);
    // The toggle's centre is {840, 360}, level with Play and to its right.
    EXPECT_EQ(s.ui.focused(), sound);
    s.input.SetScriptButton("Submit", true);
    s.Step();
    s.input.SetScriptButton("Submit", false);
    s.Step();
    // The toggle starts on, so one submit turns it off; the unchanged count for Play shows that
    // only the focused control was pressed.
    EXPECT_FALSE(sound->isOn);
    EXPECT_EQ(s.clicks["Play"], 3);
    Time::SetTimeScale(1);
}

TEST(UiNavigation, AHeldDirectionRepeatsAfterADelayInRealTime) {
    NavScene s;
    Button* row[5];
    const char* names[5] = {"B0", "B1", "B2", "B3", "B4"};
    // Centres are 240 apart, at x = 140, 380, 620, 860 and 1100, so each move to the right has one
    // clear target.
    for (int i = 0; i < 5; ++i) row[i] = s.AddButton(names[i], {140 + 240 * float(i), 360});
    // With game time stopped, a repeat timed by it would not come at all.
    Time::SetTimeScale(0);
    s.Step();
    s.Tap(KeyCode::Right);  // shows
    s.Key(KeyCode::Right, true);
    // The press itself moves at once from B0 to B1; the frames after it test the repeat.
    EXPECT_EQ(s.ui.focused(), row[1]);
    for (int i = 0; i < 18; ++i) s.Step();  // 0.3 s
    EXPECT_EQ(s.ui.focused(), row[1]);
    // 27 frames in all make 0.45 s, so the first repeat must fall between 0.3 s and 0.45 s after
    // the press.
    for (int i = 0; i < 9; ++i) s.Step();  // past the delay
    EXPECT_EQ(s.ui.focused(), row[2]);
    // Eight more frames, about 0.13 s, must hold exactly one further repeat, which shows that the
    // period is shorter than the first delay.
    for (int i = 0; i < 8; ++i) s.Step();  // one period
    EXPECT_EQ(s.ui.focused(), row[3]);
    // Restores the global scale for the tests that follow.
    Time::SetTimeScale(1);
}

TEST(UiNavigation, PointerUseHidesTheFocusUntilTheNextKey) {
    NavScene s;
    Button* a = s.AddButton("A", {340, 360});
    Button* b = s.AddButton("B", {640, 360});
    s.Step();
    // The first tap shows the focus on A and the second moves it to B.
    s.Tap(KeyCode::Right);
    s.Tap(KeyCode::Right);
    EXPECT_EQ(s.ui.focused(), b);

    s.Pointer({100, 100}, true);  // a touch beside the controls
    s.Pointer({100, 100}, false);
    EXPECT_FALSE(s.ui.focusShown());
    // The outline leaves the draw list, but the focused control is remembered, as the next tap
    // shows.
    EXPECT_EQ(s.OutlineVertices(), 0);
    s.Tap(KeyCode::Left);  // shows where it was
    EXPECT_EQ(s.ui.focused(), b);
    EXPECT_EQ(s.OutlineVertices(), 32);

    // Two positions with a frame after each make a 10 pixel move with no button held, and that
    // alone hides the focus.
    s.input.SetScriptMousePosition({300, 300});
    s.Step();
    s.input.SetScriptMousePosition({310, 300});
    s.Step();
    EXPECT_FALSE(s.ui.focusShown());
    // One tap brings the focus back on B, the next moves it to A.
    s.Tap(KeyCode::Left);
    s.Tap(KeyCode::Left);
    EXPECT_EQ(s.ui.focused(), a);
}

TEST(UiNavigation, FocusGoesToWhatIsShownWhenItsControlHides) {
    NavScene s;
    // Anchors {0, 0} to {1, 1} with no offsets stretch it over the whole canvas, so children
    // placed from its corner keep canvas coordinates.
    GameObject* menu = s.Add("Menu", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    s.AddButton("Play", {640, 460}, menu);
    Button* options = s.AddButton("Options", {640, 260}, menu);
    GameObject* panel = s.Add("Panel", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    Button* music = s.AddButton("Music", {640, 460}, panel);
    Button* back = s.AddButton("Back", {640, 260}, panel);
    back->selectOnShow = true;
    // Hidden before the first frame, so Back's mark does not draw the first focus away from the
    // menu.
    panel->SetActive(false);
    s.Step();
    s.Tap(KeyCode::Down);
    s.Tap(KeyCode::Down);
    EXPECT_EQ(s.ui.focused(), options);

    // Both changes fall between two frames, and one step has to settle the focus on the new panel.
    menu->SetActive(false);
    panel->SetActive(true);
    s.Step();
    EXPECT_EQ(s.ui.focused(), back);  // the one marked to take it
    // The focus was showing when its control went away, so it stays visible on the new one.
    EXPECT_EQ(s.OutlineVertices(), 32);
    // A focused control that stops being interactable loses the focus just as a hidden one does.
    back->interactable = false;
    s.Step();
    EXPECT_EQ(s.ui.focused(), music);  // else the first in hierarchy order

    // A popup on a canvas in front, covering the screen, takes it from the one behind.
    GameObject* popup = s.rt.CreateObject("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Canvas>()->sortOrder = 5;
    popup->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
    Button* ok = s.AddButton("Ok", {640, 360}, popup);
    s.Step();
    EXPECT_EQ(s.ui.focused(), ok);
    // Music is still active at y = 460, above Ok at 360, and would be the natural target if the
    // canvas behind counted.
    s.Tap(KeyCode::Up);  // nothing behind the popup is reachable
    EXPECT_EQ(s.ui.focused(), ok);
}

TEST(UiNavigation, CancelRunsOnlyTheFrontMostAction) {
    NavScene s;
    std::string ran;
    // Each action appends its name to one string, so the text records which ran, in what order and
    // whether more than one did. The trailing spaces keep the names apart.
    auto action = [&](GameObject* go, const char* name) {
        auto* a = go->AddComponent<CancelAction>();
        a->AddOnCancel([&ran, name] { ran += name; });
        return a;
    };
    // Registered first but in front by its sort order.
    GameObject* popup = s.rt.CreateObject("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Canvas>()->sortOrder = 5;
    GameObject* later = s.rt.CreateObject("Later");
    later->AddComponent<RectTransform>();
    later->AddComponent<Canvas>();
    action(later, "later ");
    action(s.Add("Confirm", popup), "popup ");
    GameObject* menu = s.Add("Menu", nullptr);
    action(menu, "menu ");
    // A child of Menu, so two actions on the same canvas compete and only depth tells them apart.
    CancelAction* dialog = action(s.Add("Dialog", menu), "dialog ");
    s.Step();

    s.Tap(KeyCode::Escape);
    EXPECT_EQ(ran, "popup ");
    // Both canvases go, which leaves Menu and Dialog as the actions in play.
    popup->SetActive(false);
    later->SetActive(false);
    s.Tap(KeyCode::Escape);
    EXPECT_EQ(ran, "popup dialog ");  // deeper wins within a canvas
    // Only the component is switched off and its object stays active, so the cancel passes to the
    // parent's action.
    dialog->SetEnabled(false);
    s.input.SetScriptButton("Cancel", true);  // the gamepad's east button
    s.Step();
    EXPECT_EQ(ran, "popup dialog menu ");
}

TEST(UiNavigation, ContentMarksTheDefaultControlTheBackActionAndWhatStaysOut) {
    RegisterUiTypesOnce();
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("bb-ui-navigation-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Pause stays out of the focus, Back takes it when shown, and Escape presses Back.
    std::ofstream(dir / "scenes/options.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
        {"name": "Options", "components": [{"type": "RectTransform"},
          {"type": "CancelAction", "onCancel": [
            {"target": {"ref": "Canvas/Options/Back", "component": "Button"},
             "operation": "Click"}]}],
         "children": [
          {"name": "Pause", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.9], "anchorMax": [0.5, 0.9],
             "sizeDelta": [240, 72]},
            {"type": "Image"}, {"type": "Button", "navigable": false}]},
          {"name": "Music", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6],
             "sizeDelta": [240, 72]},
            {"type": "Image"}, {"type": "Button"}]},
          {"name": "Back", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3],
             "sizeDelta": [240, 72]},
            {"type": "Image"}, {"type": "Button", "selectOnShow": true}]}]}]}
    ]})";
    // Set before the scene loads so that "options" is found in the temporary directory; NavScene's
    // input map has its own full path and is not affected.
    Content::Configure(dir, {});
    NavScene s;
    Content::Attach(s.rt);
    s.rt.LoadSceneImmediate("options");
    int backs = 0;
    // Counts from code beside the JSON binding, which calls Click on this same button.
    s.rt.Find("Canvas/Options/Back")->GetComponent<Button>()->AddOnClick([&] { ++backs; });
    s.Step();

    // Back is focused first because of its mark, although Pause and Music come before it in the
    // hierarchy.
    s.Tap(KeyCode::Right);
    EXPECT_EQ(s.ui.focused()->objectName(), "Back");
    s.Tap(KeyCode::Up);
    // At 720 high the controls sit at y = 648, 432 and 216. The first Up goes from Back to Music,
    // and the second finds only Pause above, which is not navigable, so the focus stays.
    s.Tap(KeyCode::Up);  // the HUD-like one above stays out
    EXPECT_EQ(s.ui.focused()->objectName(), "Music");
    // The focus is on Music, so the count shows that cancelling presses Back through its binding
    // and not through the focus.
    s.Tap(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
    // Puts the process-wide content root back before its directory is removed.
    Content::Configure(BB_SOURCE_CONTENT_DIR, {});
    fs::remove_all(dir);
}

}  // namespace
