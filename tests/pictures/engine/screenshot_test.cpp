// Screenshots are written after the frame is drawn, the right way up.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/pictures/RenderHarness.h"
#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

// Draws a red interface stripe over a blue camera clear, saves the frame as a PNG and reads it
// back to check size, colours and row order. The two colours meet along a horizontal edge, so a
// picture written upside down would fail. The file is loaded only after the step that follows the
// request.
TEST(Screenshot, WritesThisFramesPictureTopRowFirst) {
    testing::RenderHarness h(200, 100);
    ASSERT_TRUE(h.ok());
    auto& ui = h.rt->AddSystem(std::make_unique<UISystem>());
    h.render->SetUiDrawList(&ui.drawList());
    GameObject* cam = h.rt->CreateObject("Camera");
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::blue();
    GameObject* hud = h.rt->CreateObject("Hud");
    hud->AddComponent<RectTransform>();
    // The reference size equals the window's 200 by 100, so one canvas unit is one pixel and the
    // stripe's offset of 10 means ten picture rows.
    hud->AddComponent<Canvas>()->referenceResolution = {200, 100};
    GameObject* stripe = h.rt->CreateObject("TopStripe");
    stripe->transform()->SetParent(hud->transform(), false);
    auto* r = stripe->AddComponent<RectTransform>();
    r->anchorMin = {0, 1};  // the top 10 rows
    r->offsetMin = {0, -10};
    stripe->AddComponent<Image>()->color = Color::red();

    const test::ScratchDir dir("bb-screenshot");
    const std::filesystem::path file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(h.render->RequestScreenshot(file.string(), &error)) << error;
    h.Step();
    int w = 0, ht = 0, n = 0;
    // Asking for 3 channels makes stb_image return three bytes per pixel whatever the file stores,
    // which the indexing below relies on; n receives the file's own channel count.
    unsigned char* png = stbi_load(file.string().c_str(), &w, &ht, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(ht, 100);
    // Rows are packed without padding: pixel (100, 2) starts at byte (2 * 200 + 100) * 3 = 1500.
    auto px = [&](int x, int y) { return png + (size_t(y) * size_t(w) + size_t(x)) * 3; };
    EXPECT_EQ(px(100, 2)[0], 255);  // first row of the file: the red stripe at the top
    EXPECT_EQ(px(100, 2)[2], 0);
    // The stripe fills rows 0 to 9. Flipped, it would fill rows 90 to 99, so this row would turn
    // red.
    EXPECT_EQ(px(100, 90)[2], 255);  // lower down: the blue clear colour
    EXPECT_EQ(px(100, 90)[0], 0);
    stbi_image_free(png);
}

}  // namespace
}  // namespace engine
