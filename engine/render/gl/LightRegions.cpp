/*
 * Cuts the screen into rectangles that each carry the set of point lights able to reach them. Each
 * chosen light's reach is first projected to a pixel rectangle, then grid cells are tested against
 * those rectangles, and neighbours with equal sets are merged as they are produced.
 */
#include "engine/render/gl/LightRegions.h"

#include <algorithm>

namespace engine::gl {

namespace {

struct PixelRect {
    float x0, y0, x1, y1;
};

// The screen rectangle holding a light's sphere of reach (its bounding box projected); the whole
// screen when the box reaches behind the camera.
PixelRect ReachOnScreen(const Matrix4x4& vp, const PointLightData& l, int width, int height) {
    // Starts inside out, so the first corner sets all four sides.
    PixelRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p =
            l.position + Vector3{corner & 1 ? l.range : -l.range, corner & 2 ? l.range : -l.range,
                                 corner & 4 ? l.range : -l.range};
        const Vector4 c = vp * Vector4{p.x, p.y, p.z, 1.0f};
        // Dividing by a w near zero or negative would give huge or mirrored coordinates, so the
        // whole screen is the cautious answer.
        if (c.w <= 1e-4f) return {0, 0, float(width), float(height)};
        // Maps -1..1 to pixels: at width 800, 0.5 becomes 0.75 * 800 = 600.
        const float x = (c.x / c.w * 0.5f + 0.5f) * float(width);
        const float y = (c.y / c.w * 0.5f + 0.5f) * float(height);
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    return r;
}

}  // namespace

int SplitByLights(const Matrix4x4& viewProjection, int width, int height,
                  const PointLightData* lights, uint32_t count, uint8_t mask,
                  LightRegion (&out)[kMaxLightRegions]) {
    // Entries for lights outside the mask stay unset; the cell loop skips them by the same test.
    PixelRect reach[8];
    for (uint32_t i = 0; i < count && i < 8; ++i)
        if (mask & (1u << i)) reach[i] = ReachOnScreen(viewProjection, lights[i], width, height);
    int n = 0;
    for (int row = 0; row < kLightGrid; ++row) {
        const int rowStart = n;
        // Multiplying before dividing leaves no gaps when the size is not a multiple of the grid:
        // height 10 gives edges 0, 2, 5, 7, 10.
        const int y0 = height * row / kLightGrid, y1 = height * (row + 1) / kLightGrid;
        for (int col = 0; col < kLightGrid; ++col) {
            const int x0 = width * col / kLightGrid, x1 = width * (col + 1) / kLightGrid;
            uint8_t cell = 0;
            for (uint32_t i = 0; i < count && i < 8; ++i) {
                if (!(mask & (1u << i))) continue;
                const PixelRect& r = reach[i];
                if (r.x1 >= float(x0) && r.x0 <= float(x1) && r.y1 >= float(y0) &&
                    r.y0 <= float(y1))
                    cell |= uint8_t(1u << i);
            }
            if (col > 0 && out[n - 1].lights == cell)
                out[n - 1].width = x1 - out[n - 1].x;
            else
                out[n++] = {x0, y0, x1 - x0, y1 - y0, cell};
        }
        // A row that is one piece joins a one-piece row below it with the same lights.
        if (n == rowStart + 1 && rowStart > 0 && out[rowStart - 1].width == width &&
            out[rowStart - 1].lights == out[rowStart].lights) {
            out[rowStart - 1].height += out[rowStart].height;
            // The next row then compares with the grown piece, so a screen without lights ends as
            // one region.
            --n;
        }
    }
    return n;
}

}  // namespace engine::gl
