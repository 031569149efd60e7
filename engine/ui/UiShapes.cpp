/*
 * Rasterises the interface's shapes into square textures, white everywhere with the edge coverage
 * in alpha. A shape is only an inside test over [-1, 1] on both axes, and one sampling loop turns
 * such a test into pixels. Get and Ring run that loop on the first request and keep the result in
 * the UiShapes object, which owns it, so the pointers they hand out last as long as that object
 * does.
 */
#include "engine/ui/UiShapes.h"

#include <functional>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis, for smooth edges

// Even-odd point-in-polygon test.
bool InsidePolygon(const Vector2* pts, int n, const Vector2& p) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // An edge counts only when exactly one of its ends lies above p, so a vertex shared by two
        // edges is not counted twice, and a horizontal edge is skipped before the division by its
        // zero height.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

// Draws a shape given as an inside test over [-1, 1]^2 (y up).
std::unique_ptr<Texture> Draw(const char* name, const std::function<bool(const Vector2&)>& inside) {
    auto tex = std::make_unique<Texture>(name, kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (x + (sx + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
                    // Row 0 samples v near -1, so the bottom of the shape is stored first.
                    const float v = (y + (sy + 0.5f) / kSamples) / kSize * 2.0f - 1.0f;
                    hits += inside({u, v}) ? 1 : 0;
                }
            uint8_t* px = &tex->pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            px[0] = px[1] = px[2] = 255;
            // All 16 samples inside give 255, 8 give 127 and none give 0.
            px[3] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
        }
    }
    return tex;
}

std::unique_ptr<Texture> MakeShape(ImageShape shape) {
    switch (shape) {
        case ImageShape::RoundedRect:
        case ImageShape::Circle:
            return Draw("ui_circle", [](const Vector2& p) { return p.sqrMagnitude() <= 1.0f; });
        case ImageShape::Star: {
            Vector2 pts[10];
            for (int i = 0; i < 10; ++i) {
                const float r = (i % 2 == 0) ? 0.98f : 0.42f;
                // Point 0 is straight up and each step turns 36 degrees, with tips at even
                // indices.
                const float a = Mathf::PI * 0.5f + i * Mathf::PI / 5.0f;
                pts[i] = {r * Mathf::Cos(a), r * Mathf::Sin(a) - 0.06f};
            }
            return Draw("ui_star", [pts](const Vector2& p) { return InsidePolygon(pts, 10, p); });
        }
        case ImageShape::Arrow: {
            // Points right; rotate the element for other directions.
            static constexpr Vector2 pts[7] = {{-0.9f, -0.28f}, {0.1f, -0.28f}, {0.1f, -0.75f},
                                               {0.95f, 0.0f},   {0.1f, 0.75f},  {0.1f, 0.28f},
                                               {-0.9f, 0.28f}};
            return Draw("ui_arrow", [](const Vector2& p) { return InsidePolygon(pts, 7, p); });
        }
        case ImageShape::None:
            break;
    }
    return nullptr;
}

}  // namespace

const Texture* UiShapes::Get(ImageShape shape) {
    // The rounded rectangle reuses the circle.
    const ImageShape key = shape == ImageShape::RoundedRect ? ImageShape::Circle : shape;
    // The enum value is the index, so textures_ needs an entry for each ImageShape.
    auto& slot = textures_[static_cast<int>(key)];
    if (!slot && key != ImageShape::None) slot = MakeShape(key);
    return slot.get();
}

const Texture* UiShapes::Ring() {
    if (!ring_)
        ring_ = Draw("ui_ring", [](const Vector2& p) {
            // r is the squared distance, hence the squared inner limit: a width of 0.2 keeps 0.64
            // to 1.
            const float r = p.sqrMagnitude();
            return r <= 1.0f && r >= (1 - kRingWidth) * (1 - kRingWidth);
        });
    return ring_.get();
}

}  // namespace engine
