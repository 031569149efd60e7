/*
 * Checks which element the pointer reaches and what then counts as a click. The first test settles
 * what is in front, from sibling order, nesting, canvas sort order and raycast flags. The second
 * drives presses and releases frame by frame, and the third clicks controls by path and compares
 * the reasons given for refusals. Changes to the tree, to sorting or to groups are followed by a
 * step before the next raycast, since the tests read the state a frame has produced.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::test;

namespace {

// The middle of the default screen, where elements with a default placement all overlap.
const Vector2 kMiddle{640, 360};

TEST(UiPointer, TheFrontMostRaycastTargetIsHit) {
    UiScene s;
    Image* back = s.AddImage("Back", nullptr);
    Image* front = s.AddImage("Front", nullptr);
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), front);  // later sibling
    EXPECT_EQ(s.ui.Raycast({10, 10}), nullptr);

    Image* child = s.AddImage("Child", back->gameObject());
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), front);  // a child does not rise above its parent's sibling
    front->gameObject()->SetActive(false);
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), child);  // children are in front of their parent
    child->raycastTarget = false;
    // No step is needed after clearing the flag: the next raycast already passes over the child.
    EXPECT_EQ(s.ui.Raycast(kMiddle), back);
    // Drawn later than Back and over the same spot, so it would be hit if text took raycasts.
    s.Add("Label", nullptr)->AddComponent<Text>()->text = "labels let pointers through";
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), back);

    // A canvas sorted higher is in front whatever the order the canvases came in.
    GameObject* overlay = s.rt.CreateObject("Overlay");
    overlay->AddComponent<RectTransform>();
    Canvas* oc = overlay->AddComponent<Canvas>();
    GameObject* cover = s.rt.CreateObject("Cover");
    cover->transform()->SetParent(overlay->transform(), false);
    cover->AddComponent<RectTransform>();
    Image* coverImage = cover->AddComponent<Image>();
    // Sorted below the first canvas although it was created after it, so creation order alone
    // would give the wrong answer.
    oc->sortOrder = -1;
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), back);
    oc->sortOrder = 5;
    s.Step();
    EXPECT_EQ(s.ui.Raycast(kMiddle), coverImage);

    // A group that does not block raycasts lets them through to what is behind.
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    s.Step();
    // The group sits on the overlay's root, yet the image on its child lets the pointer through as
    // well.
    EXPECT_EQ(s.ui.Raycast(kMiddle), back);
}

TEST(UiPointer, AClickIsAPressAndReleaseOnTheSameElement) {
    UiScene s;
    // A spans x from 490 to 590 and B from 690 to 790, so 540 and 740 hit their centres and the
    // gap between belongs to neither.
    Button* a = s.Add("A", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -50}, {-50, 50}})
                    ->AddComponent<Button>();
    Button* b = s.Add("B", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {50, -50}, {150, 50}})
                    ->AddComponent<Button>();
    a->gameObject()->AddComponent<Image>();
    b->gameObject()->AddComponent<Image>();
    int clicksA = 0, clicksB = 0;
    a->AddOnClick([&] { ++clicksA; });
    b->AddOnClick([&] { ++clicksB; });
    const Vector2 overA{540, 360}, overB{740, 360};
    s.Step();

    s.Pointer(overA, true);
    EXPECT_TRUE(a->isPressed());
    s.Pointer(overA, false);
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(a->isPressed());

    // Pressed on A, released on B: neither is clicked, and A hears the release.
    s.Pointer(overA, true);
    // Still down under the same pointer id, so this is a drag and not a new press on B.
    s.Pointer(overB, true);
    s.Pointer(overB, false);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(a->isPressed());

    // Dragging away and back before release still clicks.
    s.Pointer(overB, true);
    // Over neither button. The press stays with B while the pointer is away, so the release back
    // on B clicks.
    s.Pointer({900, 600}, true);
    s.Pointer(overB, false);
    EXPECT_EQ(clicksB, 1);

    b->interactable = false;
    s.Pointer(overB, true);
    s.Pointer(overB, false);
    // Still 1 from before, since a button that is not interactable takes no press.
    EXPECT_EQ(clicksB, 1);
}

TEST(UiPointer, ClickPathPressesTheNamedControlOrSaysWhyNot) {
    UiScene s;
    GameObject* menu = s.Add("Menu", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    auto makeButton = [&](const char* name, Vector2 centre) {
        GameObject* go =
            s.Add(name, menu, {{0, 0}, {0, 0}, centre - Vector2{40, 20}, centre + Vector2{40, 20}});
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    };
    Button* play = makeButton("Play", {640, 360});
    int plays = 0;
    play->AddOnClick([&] { ++plays; });
    // Centred at x = -200 and 80 wide, it ends at -160, wholly left of the screen.
    Button* off = makeButton("Off", {-200, 100});
    makeButton("Hidden", {100, 100})->gameObject()->SetActive(false);
    makeButton("Locked", {300, 100})->interactable = false;
    s.AddImage("Picture", menu, {{0, 0}, {0, 0}, {500, 80}, {560, 120}});
    makeButton("Under", {900, 100});
    // Covers 850 to 950 by 50 to 150, all of Under's 860 to 940 by 80 to 120, and is in front as
    // the later sibling.
    s.AddImage("Lid", menu, {{0, 0}, {0, 0}, {850, 50}, {950, 150}});
    GameObject* faded = s.Add("Faded", menu, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    // Ghost is active and on screen, so this zero alpha on its parent is what hides it.
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    s.Add("Ghost", faded, {{0, 0}, {0, 0}, {0, 0}, {50, 50}})->AddComponent<Button>();
    (void)off;
    s.Step();

    std::string error;
    // The end of the path is enough; a leading slash anchors it at a root.
    for (const char* path : {"Canvas/Menu/Play", "Menu/Play", "Play", "/Canvas/Menu/Play"})
        EXPECT_TRUE(s.ui.ClickPath(path, error)) << path << ": " << error;
    // One click for each of the four spellings of the path.
    EXPECT_EQ(plays, 4);

    // "hidden" stands for three different causes: an inactive object, a group faded to nothing and
    // a place off screen. "/Menu/Play" fails because Menu is not a root, and "Other/Menu/Play"
    // because the leading part has to match too.
    const std::pair<const char*, const char*> failures[] = {
        {"Canvas/Menu/Nothing", "not found"},     {"Canvas/Menu/Hidden", "hidden"},
        {"Canvas/Menu/Faded/Ghost", "hidden"},    {"Canvas/Menu/Off", "hidden"},
        {"Canvas/Menu/Picture", "not clickable"}, {"Canvas/Menu/Locked", "not clickable"},
        {"Canvas/Menu/Under", "covered"},         {"/Menu/Play", "not found"},
        {"Other/Menu/Play", "not found"},
    };
    for (const auto& [path, reason] : failures) {
        SCOPED_TRACE(path);
        // Keeps the text of the previous failure from satisfying the next check.
        error.clear();
        EXPECT_FALSE(s.ui.ClickPath(path, error));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and allows details after the reason.
        EXPECT_EQ(error.rfind(reason, 0), 0u) << error;
    }
    // None of the refused paths pressed Play by mistake.
    EXPECT_EQ(plays, 4);
}

}  // namespace
