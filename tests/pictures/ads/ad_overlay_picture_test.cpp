// Pictures of the sponsored overlay and the banner strip through a real window.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/pictures/RenderHarness.h"

using namespace engine;
using engine::testing::Near;
using engine::testing::RenderHarness;

namespace {

constexpr int kW = 640, kH = 360;

struct AdPicture {
    RenderHarness h{kW, kH};
    AdService* ads = nullptr;

    AdPicture() {
        Log::SetStderr(false);
        if (!h.ok()) return;
        h.rt->MakeCurrent();
        h.rt->AddSystem(std::make_unique<InputSystem>());
        auto& ui = h.rt->AddSystem(std::make_unique<UISystem>());
        ui.SetScreenSize({kW, kH});
        h.render->SetUiDrawList(&ui.drawList());
        AdServiceSettings s;
        s.minLatency = s.maxLatency = 0.1f;
        s.videoSeconds = 2;
        ads = &h.rt->AddSystem(std::make_unique<AdService>(s));
        ads->Init("key", {"rewardedvideo", "banner"});
        h.Step(10);
    }
    ~AdPicture() { Log::SetStderr(true); }
    Color Hex(const char* hex) const { return Color::FromHex(hex).value(); }
};

TEST(AdOverlayPicture, TheRewardedVideoCoversTheScreenWithItsCloseControlAndProgress) {
    AdPicture p;
    ASSERT_TRUE(p.h.ok());
    ASSERT_TRUE(p.ads->IsRewardedVideoAvailable());
    p.ads->ShowRewardedVideo("p");
    p.h.Step(60);  // half the video
    p.h.Capture();
    // Canvas scale at 640x360 is 0.5: the close control is 42 px square, 20 px from the corner
    // (a point beside its cross).
    EXPECT_TRUE(Near(p.h.At(kW - 58, kH - 35), p.Hex("#3A4660"), 0.08f));
    // The progress bar along the bottom: filled (amber) on its left half, empty on its right.
    EXPECT_TRUE(Near(p.h.At(60, 16), p.Hex("#FFB020"), 0.08f));
    EXPECT_TRUE(Near(p.h.At(kW - 60, 16), p.Hex("#1A1F2B"), 0.08f));
    // The picture moves: two frames apart it differs.
    const std::vector<uint8_t> before = p.h.pixels;
    p.h.Step(6);
    p.h.Capture();
    EXPECT_NE(before, p.h.pixels);
}

TEST(AdOverlayPicture, ABannerIsAStripAtTheBottomEdge) {
    AdPicture p;
    ASSERT_TRUE(p.h.ok());
    p.ads->LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    p.h.Step(12);
    ASSERT_TRUE(p.ads->bannerShown());
    p.h.Capture();
    // 320 x 50 points on a 640 x 360 point canvas: half the width, centred, 50 px high here.
    EXPECT_TRUE(Near(p.h.At(kW / 2 - 150, 5), p.Hex("#F4F7FC"), 0.05f));
    EXPECT_FALSE(Near(p.h.At(20, 5), p.Hex("#F4F7FC"), 0.2f));
    EXPECT_FALSE(Near(p.h.At(kW / 2 - 150, 60), p.Hex("#F4F7FC"), 0.2f));
}

}  // namespace
