/*
 * Turns textured rectangles into vertices, indices and batches of the shared draw list. The calls
 * build on each other: BeginCanvas stores the index and scale, BeginElement combines that scale
 * with the element's matrix, and Quad uses both until the next element begins. The clip functions
 * keep no state and trim a rectangle together with its texture coordinates.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

// Leaves the current matrix alone, so BeginElement must follow before any quad is added.
void UiMeshBuilder::BeginCanvas(int canvasIndex, float pixelsPerUnit) {
    canvas_ = canvasIndex;
    canvasScale_ = pixelsPerUnit;
}

void UiMeshBuilder::BeginElement(const Affine2& canvasMatrix, float alpha) {
    matrix_ = canvasMatrix;
    // The translation is scaled along with the axes: at scale 1.5 an offset of 100 units becomes
    // 150 pixels.
    matrix_.a *= canvasScale_;
    matrix_.b *= canvasScale_;
    matrix_.c *= canvasScale_;
    matrix_.d *= canvasScale_;
    matrix_.tx *= canvasScale_;
    matrix_.ty *= canvasScale_;
    // The larger axis scale, so scaled-up text is rasterised big enough.
    const float sx = std::sqrt(matrix_.a * matrix_.a + matrix_.b * matrix_.b);
    const float sy = std::sqrt(matrix_.c * matrix_.c + matrix_.d * matrix_.d);
    pixelsPerUnit_ = Mathf::Max(sx, sy);
    alpha_ = alpha;
}

void UiMeshBuilder::Quad(const Rect& pos, const Rect& uv, const Texture* texture,
                         const Color& color) {
    const float alpha = color.a * alpha_;
    // Returns before touching the list, so an invisible quad cannot split a batch.
    if (alpha <= 0.0f || pos.width == 0.0f || pos.height == 0.0f) return;
    // Taken before the vertices are added, so it is the index of this quad's first corner.
    const auto base = static_cast<uint32_t>(list_.vertices.size());
    const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(alpha);
    const Vector2 corners[4] = {{pos.xMin(), pos.yMin()},
                                {pos.xMax(), pos.yMin()},
                                {pos.xMax(), pos.yMax()},
                                {pos.xMin(), pos.yMax()}};
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()},
                            {uv.xMax(), uv.yMin()},
                            {uv.xMax(), uv.yMax()},
                            {uv.xMin(), uv.yMax()}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = matrix_.MapPoint(corners[i]);
        list_.vertices.push_back({p.x, p.y, 0.0f, uvs[i].x, uvs[i].y, r, g, b, a});
    }
    const auto first = static_cast<uint32_t>(list_.indices.size());
    // Two triangles share the diagonal from corner 0 to corner 2: with base 8 the indices are 8,
    // 9, 10, 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);

    if (!list_.batches.empty()) {
        UiDrawBatch& last = list_.batches.back();
        // Only the last batch may grow, which keeps the drawing order: textures A, B, A make three
        // batches. Its indices must also end exactly where the new ones start.
        if (last.texture == texture && last.canvas == canvas_ &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += 6;
            return;
        }
    }
    UiDrawBatch batch;
    batch.texture = texture;
    batch.firstIndex = first;
    batch.indexCount = 6;
    batch.canvas = canvas_;
    list_.batches.push_back(batch);
}

namespace {
// Clips one axis of a quad; lo/hi point at the position and uv components of that axis.
bool ClipAxis(float& pos, float& size, float& uv, float& uvSize, float lo, float hi) {
    // Clipping position 10, size 20, uv 0 to 1 to the range 15 to 40 gives t0 = 0.25 and t1 = 1,
    // so position 15, size 15, uv 0.25 and uvSize 0.75.
    const float p0 = pos, p1 = pos + size;
    const float n0 = Mathf::Max(p0, lo), n1 = Mathf::Min(p1, hi);
    // Tested before the division by size; on false the quad is left unchanged.
    if (n1 <= n0 || size <= 0.0f) return false;
    const float t0 = (n0 - p0) / size, t1 = (n1 - p0) / size;
    const float u0 = uv + uvSize * t0, u1 = uv + uvSize * t1;
    pos = n0;
    size = n1 - n0;
    uv = u0;
    uvSize = u1 - u0;
    return true;
}
}  // namespace

bool ClipQuadX(Rect& pos, Rect& uv, float x0, float x1) {
    return ClipAxis(pos.x, pos.width, uv.x, uv.width, x0, x1);
}

bool ClipQuadY(Rect& pos, Rect& uv, float y0, float y1) {
    return ClipAxis(pos.y, pos.height, uv.y, uv.height, y0, y1);
}

}  // namespace engine
