/*
 * Checks the list of vertices, batches and canvases that a frame builds for drawing. Each test
 * sets up a scene, runs a frame and reads the list by position, relying on elements being written
 * in the order they were added, with four vertices and six indices to a quad. SpanOf reduces a
 * range of vertices to its extents for comparison. Screen canvases give pixels with y pointing up,
 * world canvases their own units. The next Step rewrites the list, so a frame's checks must come
 * before it.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::test;

namespace {

// Extents in x, y and u. They start inside out, so the first vertex replaces both ends of each
// pair; an empty range leaves them that way.
struct Span {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f;
};

// The range must lie within the list, as it is not checked. Four vertices from a multiple of four
// cover one quad.
Span SpanOf(const UiDrawList& list, size_t firstVertex, size_t count) {
    Span s;
    for (size_t i = firstVertex; i < firstVertex + count; ++i) {
        const UiVertex& v = list.vertices[i];
        s.x0 = std::min(s.x0, v.x), s.x1 = std::max(s.x1, v.x);
        s.y0 = std::min(s.y0, v.y), s.y1 = std::max(s.y1, v.y);
        s.u0 = std::min(s.u0, v.u), s.u1 = std::max(s.u1, v.u);
    }
    return s;
}

TEST(UiDraw, CanvasGroupAlphaMultipliesDownTheTree) {
    UiScene s;
    GameObject* outer = s.Add("Outer", nullptr, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    GameObject* inner = s.Add("Inner", outer, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = s.AddImage("Img", inner);
    img->color = {1, 0.5f, 0, 0.8f};
    s.Step();
    const UiDrawList& list = s.ui.drawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].a, 51);  // 0.5 * 0.5 * 0.8
    EXPECT_EQ(list.vertices[0].r, 255);
    // Half of 255 is 127.5, which rounds to 128. The groups scale alpha only, so the colour
    // channels stay as set.
    EXPECT_EQ(list.vertices[0].g, 128);
    ASSERT_EQ(list.canvases.size(), 1u);
    EXPECT_FALSE(list.canvases[0].worldSpace);

    outer->GetComponent<CanvasGroup>()->alpha = 0;
    s.Step();
    // An element with no opacity left adds no quads at all, rather than invisible ones.
    EXPECT_TRUE(s.ui.drawList().vertices.empty());
}

TEST(UiDraw, FilledImagesCoverTheSideTheirOriginNames) {
    UiScene s;
    // A bar 200 wide and 50 high at (100, 100). A quarter of it is 50 wide, or 12.5 high for the
    // vertical fill.
    const Placement bar{{0, 0}, {0, 0}, {100, 100}, {300, 150}};
    Image* left = s.AddImage("Left", nullptr, bar);
    Image* right = s.AddImage("Right", nullptr, bar);
    Image* up = s.AddImage("Up", nullptr, bar);
    for (Image* i : {left, right, up}) {
        i->type = ImageType::Filled;
        i->fillAmount = 0.25f;
    }
    right->fillOrigin = 1;
    up->fillMethod = FillMethod::Vertical;
    s.Step();
    const UiDrawList& list = s.ui.drawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    // Each filled image is one quad, so the three lie four vertices apart in the order they were
    // added.
    const Span l = SpanOf(list, 0, 4), r = SpanOf(list, 4, 4), u = SpanOf(list, 8, 4);
    EXPECT_FLOAT_EQ(l.x0, 100);
    EXPECT_FLOAT_EQ(l.x1, 150);
    // Texture coordinates are cut along with the shape, so the picture is cropped and not
    // squeezed: the left part ends at u = 0.25 and the right part starts at 0.75.
    EXPECT_FLOAT_EQ(l.u1, 0.25f);
    EXPECT_FLOAT_EQ(r.x0, 250);
    EXPECT_FLOAT_EQ(r.x1, 300);
    EXPECT_FLOAT_EQ(r.u0, 0.75f);
    EXPECT_FLOAT_EQ(u.y0, 100);
    EXPECT_FLOAT_EQ(u.y1, 112.5f);
    EXPECT_FLOAT_EQ(u.x1, 300);

    left->fillAmount = 0;
    s.Step();
    // An empty fill adds no quad, which leaves the other two with four vertices each.
    EXPECT_EQ(s.ui.drawList().vertices.size(), 8u);
}

TEST(UiDraw, QuadsShareABatchWhileTheTextureStaysTheSame) {
    UiScene s;
    s.AddImage("A", nullptr);
    s.AddImage("B", nullptr);
    s.AddImage("Star", nullptr)->shape = ImageShape::Star;
    s.AddImage("C", nullptr);
    Image* round = s.AddImage("Round", nullptr);
    round->shape = ImageShape::RoundedRect;
    s.Step();
    const UiDrawList& list = s.ui.drawList();
    // A and B share the first batch, with 2 x 6 = 12 indices. The star needs a texture and so
    // starts a second. C has none again but cannot join the first without being drawn before the
    // star, so it gets a third, and the rounded image a fourth.
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    ASSERT_NE(list.batches[1].texture, nullptr);
    EXPECT_EQ(list.batches[1].texture->width, 128);
    EXPECT_EQ(list.batches[3].indexCount, 9u * 6u);  // nine slices
    // Two plain quads, the star, C and the nine slices make 13 quads of six indices, 78 in total.
    EXPECT_EQ(list.indices.size(), (2 + 1 + 1 + 9) * 6u);

    // The same frame again builds the same list in the same storage.
    const UiVertex* storage = list.vertices.data();
    s.Step();
    EXPECT_EQ(s.ui.drawList().vertices.data(), storage);
    EXPECT_EQ(s.ui.drawList().batches.size(), 4u);
}

TEST(UiDraw, WorldCanvasesDrawInCanvasUnitsPlacedByTheirTransform) {
    UiScene s;
    GameObject* bar = s.rt.CreateObject("HealthBar");
    auto* rt = bar->AddComponent<RectTransform>();
    rt->SetSizeDelta({100, 20});
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    bar->transform()->SetPosition({3, 2, 1});
    // At this scale 100 canvas units are one world unit, so the bar is 1 wide and 0.2 high.
    bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* fill = s.rt.CreateObject("Fill");
    fill->transform()->SetParent(bar->transform(), false);
    fill->AddComponent<RectTransform>();
    fill->AddComponent<Image>();
    s.Step();
    const UiDrawList& list = s.ui.drawList();
    // The first entry is the scene's own screen canvas, listed even though it holds no elements;
    // the world canvas follows.
    ASSERT_EQ(list.canvases.size(), 2u);
    EXPECT_TRUE(list.canvases[1].worldSpace);
    const Span span = SpanOf(list, 0, 4);
    // The vertices stay in the bar's own units around its centre, without position or scale, which
    // are left to the canvas matrix.
    EXPECT_FLOAT_EQ(span.x0, -50);
    EXPECT_FLOAT_EQ(span.x1, 50);
    EXPECT_FLOAT_EQ(span.y1, 10);
    const Vector3 corner = list.canvases[1].localToWorld.MultiplyPoint3x4({50, 10, 0});
    // x is 3 + 50 x 0.01 = 3.5 and y is 2 + 10 x 0.01 = 2.1.
    EXPECT_EQ(corner, (Vector3{3.5f, 2.1f, 1}));
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Index 2 is the top right corner, the same point as above.
    EXPECT_EQ(corners[2], (Vector3{3.5f, 2.1f, 1}));
}

TEST(UiDraw, TextIsLaidOutInsideItsRectAndOnlyRebuiltOnChange) {
    UiScene s;
    GameObject* go = s.Add("Label", nullptr, {{0, 0}, {0, 0}, {100, 100}, {300, 300}});
    Text* text = go->AddComponent<Text>();
    text->text = "Hello wrapped world of labels";
    text->fontSize = 24;
    s.Step();
    const UiDrawList& list = s.ui.drawList();
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_NE(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.vertices.size(), 25u * 4u);  // letters only, no quads for spaces
    Span span = SpanOf(list, 0, list.vertices.size());
    EXPECT_GE(span.x0, 100);
    EXPECT_LE(span.x1, 300);
    EXPECT_LE(span.y1, 300);
    EXPECT_LT(span.y0, 300 - 2 * 24);  // wrapped onto more than two lines
    const Rect firstBounds = text->textBounds();

    // Changes a setting after a frame was built, so the text has to be laid out anew: it moves to
    // the bottom right of the rect, whose edges are y = 100 and x = 300.
    text->alignment = TextAnchor::LowerRight;
    s.Step();
    span = SpanOf(s.ui.drawList(), 0, s.ui.drawList().vertices.size());
    EXPECT_GT(span.x1, 290);
    // Allows the lowest letters to reach slightly below the rect's bottom edge at 100.
    EXPECT_GE(span.y0, 95);
    EXPECT_LT(span.y0, 110);
    EXPECT_NE(text->textBounds(), firstBounds);

    text->outline = true;
    s.Step();
    // The outline takes four more copies of the 25 letters, so there are 5 x 25 quads and 500
    // vertices.
    EXPECT_EQ(s.ui.drawList().vertices.size(), 5u * 25u * 4u);
    EXPECT_EQ(s.ui.drawList().vertices[0].r, 0);  // the black outline draws first
}

TEST(UiDraw, AMissingFontIsReportedOnceAndItsTextSkipped) {
    LogCapture log;
    UiScene s;
    Text* text = s.Add("Label", nullptr)->AddComponent<Text>();
    text->text = "nothing to see";
    text->font = "No Such Family Anywhere";
    s.Step();
    // A second frame with the same font must not add a second message to the log.
    s.Step();
    EXPECT_TRUE(s.ui.drawList().vertices.empty());
    EXPECT_EQ(log.Count("No Such Family Anywhere"), 1);
}

}  // namespace
