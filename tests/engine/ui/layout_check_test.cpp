// The layout check finds what a player would trip over, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayoutCheck.h"

namespace engine {
namespace {

using test::Placement;
using test::UiScene;

// Both anchors sit on the parent's lower left corner, so the offsets are plain distances from it:
// centre {200, 600} with size {200, 80} gives the corners {100, 560} and {300, 640}.
Placement At(Vector2 centre, Vector2 size) {
    return {{0, 0}, {0, 0}, centre - size * 0.5f, centre + size * 0.5f};
}

// The button hangs directly under the scene's canvas, which is why the expected problems call it
// "Canvas/" plus its name.
Button* AddButton(UiScene& s, const char* name, Vector2 centre, Vector2 size = {200, 80}) {
    GameObject* go = s.Add(name, nullptr, At(centre, size));
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

// Wrapping is off so that words too long for their box run past its edge instead of breaking into
// more lines; the problems expected for "Long" and "Caption" depend on it.
Text* AddText(UiScene& s, const char* name, GameObject* parent, const Placement& p,
              const char* words) {
    Text* t = s.Add(name, parent, p)->AddComponent<Text>();
    t->text = words;
    t->fontSize = 30;
    t->wrap = false;
    return t;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(UiLayoutCheck, FindsControlsAPlayerCannotUseAndTextsThatDoNotFit) {
    UiScene s;
    AddButton(s, "Fine", {200, 600});
    AddButton(s, "Outside", {1250, 600});         // half off the right edge
    AddButton(s, "Tiny", {640, 600}, {120, 40});  // under a fingertip
    // Left spans x 200 to 400 and Right 320 to 520, so they share a strip 80 units wide.
    AddButton(s, "Left", {300, 300});
    AddButton(s, "Right", {420, 300});  // overlaps Left
    AddButton(s, "Under", {900, 300});
    s.AddImage("Lid", nullptr, At({900, 300}, {260, 120}));  // covers Under: not reachable
    Button* row = AddButton(s, "Row", {900, 100}, {300, 80});
    AddText(s, "Caption", row->gameObject(), {{0, 0}, {1, 1}, {10, 0}, {-10, 0}}, "Effects volume");
    // The row spans x 750 to 1050. Caption's box runs from 760 to 1040 and this one starts at 900,
    // so long caption words reach it. The problem quotes the words of both texts, not their object
    // names.
    AddText(s, "Value", row->gameObject(), {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}}, "100 %");
    AddText(s, "Long", nullptr, At({200, 450}, {80, 40}), "Far too long for its box");
    s.Step();  // texts are measured as they were drawn

    const std::vector<std::string> problems = CheckLayout(s.ui);
    const char* expected[] = {
        "Canvas/Outside lies outside the window", "Canvas/Tiny is smaller than a fingertip",
        "Canvas/Left overlaps Canvas/Right", "\"Effects volume\" runs into \"100 %\"",
        "Canvas/Long: \"Far too long for its box\" does not fit"};
    for (const char* e : expected) EXPECT_TRUE(Mentions(problems, e)) << e;
    // The count rules out false alarms: a problem not listed above fails here even if its text
    // names none of the objects checked below.
    EXPECT_EQ(problems.size(), std::size(expected));
    for (const char* fine : {"Fine", "Under", "Lid"}) EXPECT_FALSE(Mentions(problems, fine));
}

TEST(UiLayoutCheck, TheFingertipFollowsTheWindowHeight) {
    UiScene s({2400, 1080});
    AddButton(s, "Button", {640, 360}, {200, 70});  // 70 units x 1.68 = 118 px high
    s.Step();
    EXPECT_TRUE(CheckLayout(s.ui).empty());
    LayoutCheckOptions strict;
    // 0.12 x 1080 is 129.6 px, so the same button that passed the default limit at about 118 px is
    // now too low.
    strict.minTargetFraction = 0.12f;  // 130 px at 1080
    EXPECT_EQ(CheckLayout(s.ui, strict).size(), 1u);
}

}  // namespace
}  // namespace engine
