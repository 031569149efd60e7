#pragma once
// The mip level a flat textured surface shows at one point of the view.
//
// A software rasteriser pays for trilinear filtering in every pixel: a level worked out per
// pixel block, then two levels read and blended. A game camera that keeps its height and tilt
// sees the ground at nearly one level all over the screen, so one level chosen per frame and
// read with plain bilinear filtering looks the same for a good part less.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

struct MeshRectangle;

// How the view sees the world and how finely a texture covers a surface.
struct ViewOfSurface {
    Matrix4x4 inverseViewProjection;
    float width = 0, height = 0;  // the view in pixels
    float uvPerUnit = 0;          // the mesh's uv per unit of its own space
    float texelsPerUv = 0;        // the texture's size in texels
};

// The level (0: full size; fractional) that filtering by screen derivatives picks at `ndc` (-1
// to 1 both ways) for the rectangle placed by `model`: the base-2 logarithm of the texels one
// pixel step spans there, the longer of the two steps. Negative infinity when that point of the
// view misses the rectangle's front.
float ViewTextureLevel(const MeshRectangle& r, const Matrix4x4& model, const ViewOfSurface& v,
                       const Vector2& ndc);

}  // namespace engine
