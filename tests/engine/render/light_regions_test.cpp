// Splitting a big surface's screen by the point lights that reach each part.
#include <gtest/gtest.h>

#include "engine/render/gl/LightRegions.h"

namespace engine::gl {
namespace {

// An orthographic view where world x, y are pixels, so reach rectangles are easy to state.
struct Split {
    static constexpr int kSize = 400;  // cells of 100 pixels
    LightRegion regions[kMaxLightRegions];
    int n = 0;
    Split(const std::vector<PointLightData>& lights, uint8_t mask) {
        const Matrix4x4 vp = Matrix4x4::Ortho(0, kSize, 0, kSize, -1000, 1000);
        n = SplitByLights(vp, kSize, kSize, lights.data(), uint32_t(lights.size()), mask, regions);
    }
    uint8_t LightsAt(int x, int y) const {
        int found = 0;
        uint8_t lights = 0;
        for (int i = 0; i < n; ++i) {
            const LightRegion& r = regions[i];
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
                ++found, lights = r.lights;
        }
        EXPECT_EQ(found, 1) << "pixel " << x << "," << y << " in exactly one region";
        return lights;
    }
};

TEST(LightRegions, EveryPixelInOneRegionWithTheLightsReachingIt) {
    const std::vector<PointLightData> lights = {{{100, 100, 0}, 50, Color::white()},
                                                {{350, 350, 0}, 20, Color::white()}};
    const Split both(lights, 0b11);
    int area = 0;
    for (int i = 0; i < both.n; ++i) area += both.regions[i].width * both.regions[i].height;
    EXPECT_EQ(area, Split::kSize * Split::kSize);
    EXPECT_EQ(both.LightsAt(100, 100), 0b01);
    EXPECT_EQ(both.LightsAt(190, 20), 0b01);  // the reach's cells, not only the reach
    EXPECT_EQ(both.LightsAt(250, 100), 0b00);
    EXPECT_EQ(both.LightsAt(360, 390), 0b10);
    // A light left out of the mask reaches nowhere.
    const Split first(lights, 0b01);
    EXPECT_EQ(first.LightsAt(360, 390), 0b00);
    EXPECT_EQ(first.LightsAt(20, 20), 0b01);
}

TEST(LightRegions, OneRegionWhenTheLightsReachEverywhere) {
    const Split s({{{200, 200, 0}, 500, Color::white()}}, 0b1);
    ASSERT_EQ(s.n, 1);
    EXPECT_EQ(s.regions[0].width, Split::kSize);
    EXPECT_EQ(s.regions[0].height, Split::kSize);
}

}  // namespace
}  // namespace engine::gl
