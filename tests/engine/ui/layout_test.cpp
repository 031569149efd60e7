/*
 * Checks where elements end up on screen by building small trees, stepping a frame so that the
 * layout runs, and comparing pixel rectangles with values worked out by hand. Positions count from
 * the window's lower left corner with y upwards, and at 1280x720 one canvas unit is one pixel.
 * Changes to the tree or to a placement show in the screen rectangles after the next step, so the
 * tests step before they measure. The placement arithmetic of a lone RectTransform and the canvas
 * scale are tested without a scene.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::test;

namespace {

// Takes the bounding box of the four corners, since a rotated element's first corner need not be
// its lower left one. For an element turned by a quarter the box is exact; at other angles it
// would be larger than the element.
Rect ScreenRect(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    // Starting from a corner instead of zero keeps the window's origin out of the box.
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// `screen` is in window pixels and `local` in the element's own space, whose origin is the pivot;
// both are x, y, width, height. For "upper right" the corner is 1280 - 110 = 1170 and 720 - 60 =
// 660, and with the pivot at {1, 1} the local corner is {-100, -50}.
struct LayoutCase {
    const char* name;
    Placement placement;
    Rect screen;
    Rect local;
};

TEST(UiLayout, AnchorsOffsetsAndPivotPlaceElements) {
    const LayoutCase cases[] = {
        {"stretch",
         {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}},
         {0, 0, 1280, 720},
         {-640, -360, 1280, 720}},
        {"centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}, {0.5f, 0.5f}},
         {590, 310, 100, 100},
         {-50, -50, 100, 100}},
        {"lower left",
         {{0, 0}, {0, 0}, {10, 20}, {110, 70}, {0, 0}},
         {10, 20, 100, 50},
         {0, 0, 100, 50}},
        {"upper right",
         {{1, 1}, {1, 1}, {-110, -60}, {-10, -10}, {1, 1}},
         {1170, 660, 100, 50},
         {-100, -50, 100, 50}},
        {"bottom strip",
         {{0, 0}, {1, 0}, {20, 10}, {-20, 60}, {0.5f, 0}},
         {20, 10, 1240, 50},
         {-620, 0, 1240, 50}},
    };
    UiScene s;
    std::vector<RectTransform*> rts;
    for (const LayoutCase& c : cases)
        rts.push_back(s.Add(c.name, nullptr, c.placement)->GetComponent<RectTransform>());
    s.Step();
    for (size_t i = 0; i < rts.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(RectNear(ScreenRect(*rts[i]), cases[i].screen));
        EXPECT_TRUE(RectNear(rts[i]->rect(), cases[i].local));
    }
    // Offsets, anchoredPosition and sizeDelta describe the same placement.
    EXPECT_EQ(rts[3]->sizeDelta(), (Vector2{100, 50}));
    // The anchored position is the pivot's distance from the anchor: -110 + 1 x 100 = -10 and -60
    // + 1 x 50 = -10.
    EXPECT_EQ(rts[3]->anchoredPosition(), (Vector2{-10, -10}));
}

TEST(UiLayout, AnchoredPositionAndSizeDeltaSettersKeepEachOther) {
    RectTransform rt;
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.25f, 0.75f};
    rt.SetSizeDelta({40, 80});
    rt.SetAnchoredPosition({5, -5});
    EXPECT_EQ(rt.sizeDelta(), (Vector2{40, 80}));
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{5, -5}));
    // The lower corner is the anchored position less the pivot's share of the size: 5 - 0.25 x 40
    // = -5 and -5 - 0.75 x 80 = -65.
    EXPECT_EQ(rt.offsetMin, (Vector2{-5, -65}));
    // The element must grow around its pivot; keeping offsetMin instead would move the anchored
    // position.
    rt.SetSizeDelta({100, 100});
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{5, -5}));
    // Values given the content way are folded into the offsets once.
    rt.contentSizeDelta = {10, 10};
    rt.contentAnchoredPosition = {0, 0};
    rt.ApplyContentPlacement();
    EXPECT_EQ(rt.sizeDelta(), (Vector2{10, 10}));
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{0, 0}));
    rt.SetAnchoredPosition({3, 3});
    // The second call must find nothing left to fold in, or the content's {0, 0} would undo the
    // position just set by code.
    rt.ApplyContentPlacement();
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{3, 3}));
}

TEST(UiLayout, CanvasScalesWithTheGeometricMeanOfTheWindowRatios) {
    EXPECT_FLOAT_EQ(Canvas::ComputeScale({2560, 1440}, {1280, 720}, 0.5f), 2.0f);
    // The width ratio is 1 and the height ratio 2. Halfway between them the scale is the root of 1
    // x 2, about 1.414, where an arithmetic mean would give 1.5; the ends 0 and 1 pick the width
    // or the height alone.
    EXPECT_NEAR(Canvas::ComputeScale({1280, 1440}, {1280, 720}, 0.5f), std::sqrt(2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(Canvas::ComputeScale({1280, 1440}, {1280, 720}, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ComputeScale({1280, 1440}, {1280, 720}, 1.0f), 2.0f);

    UiScene s({2560, 1440});
    auto* rt = s.Add("Box", nullptr)->GetComponent<RectTransform>();  // 100x100 at the centre
    s.Step();
    EXPECT_TRUE(RectNear(ScreenRect(*rt), {1180, 620, 200, 200}));
    // The way back from pixels divides by the scale of 2 and counts from the pivot, so the
    // window's centre pixel is the box's local origin.
    EXPECT_EQ(rt->ScreenToLocal({1280, 720}), (Vector2{0, 0}));
}

TEST(UiLayout, ChildrenFollowTheirParentsScaleRotationAndShift) {
    UiScene s;
    GameObject* panel =
        s.Add("Panel", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100}});
    auto* inner = s.Add("Inner", panel, {{0, 0}, {1, 1}, {10, 10}, {-10, -10}})
                      ->GetComponent<RectTransform>();
    auto* bar =
        s.Add("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 50}})->GetComponent<RectTransform>();
    panel->transform()->SetLocalScale({2, 2, 1});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    bar->transform()->SetLocalPosition({300, 200, 0});
    s.Step();
    EXPECT_TRUE(RectNear(inner->rect(), {-90, -90, 180, 180}));
    // The parent's scale leaves the local rect at 180 units but doubles it on screen to 360 around
    // the panel's centre {640, 360}, so the corner is {640 - 180, 360 - 180}.
    EXPECT_TRUE(RectNear(ScreenRect(*inner), {460, 180, 360, 360}));
    // Turned a quarter about its centre (50, 25), then shifted.
    EXPECT_TRUE(RectNear(ScreenRect(*bar), {325, 175, 50, 100}));
}

TEST(UiLayout, ObjectsWithoutARectTransformStretchOverTheirParent) {
    UiScene s;
    GameObject* panel = s.Add("Panel", nullptr);
    GameObject* bare = s.rt.CreateObject("Bare");
    bare->transform()->SetParent(panel->transform(), false);
    s.Step();
    // The layout itself has to add the RectTransform during the step; the result then equals the
    // panel's own 100x100 square.
    auto* rt = bare->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(RectNear(ScreenRect(*rt), {590, 310, 100, 100}));
}

// The layout keeps a list of each canvas's elements between frames; every change to the tree
// must reach it: new objects, moves to another parent, components added and destroyed.
TEST(UiLayout, ChangesToTheTreeBetweenFramesAreLaidOut) {
    UiScene s;
    GameObject* left = s.Add("Left", nullptr, {{0, 0}, {0, 0}, {0, 0}, {200, 200}});
    GameObject* right = s.Add("Right", nullptr, {{1, 1}, {1, 1}, {-200, -200}, {0, 0}});
    s.Step();

    auto* item =
        s.Add("Item", left, {{0, 0}, {1, 1}, {10, 10}, {-10, -10}})->GetComponent<RectTransform>();
    s.Step();
    EXPECT_TRUE(RectNear(ScreenRect(*item), {10, 10, 180, 180}));

    item->transform()->SetParent(right->transform(), false);
    auto* group = right->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    s.Step();
    // Right starts at {1080, 520}, so the inset of 10 gives {1090, 530}. The move and the new
    // group both have to arrive in this one step.
    EXPECT_TRUE(RectNear(ScreenRect(*item), {1090, 530, 180, 180}));
    EXPECT_FLOAT_EQ(item->groupAlpha(), 0.5f);

    s.rt.Destroy(group);
    s.Step();
    // The destroyed group gets two frames to drop out of the layout before its alpha must be gone.
    s.Step();
    EXPECT_FLOAT_EQ(item->groupAlpha(), 1.0f);

    // A canvas of its own covers the window, whatever its parent.
    right->AddComponent<Canvas>();
    s.Step();
    // The item is now inset by 10 from the full 1280x720 window instead of from the 200x200
    // square.
    EXPECT_TRUE(RectNear(ScreenRect(*item), {10, 10, 1260, 700}));
}

}  // namespace
