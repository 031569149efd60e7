/*
 * Finds how finely a rectangle's texture is sampled at one point of the view. The rectangle is
 * placed in the world, then view rays through the point and through its neighbours one pixel right
 * and up are met with it. The longer distance between hits, in texels, gives the level; a miss by
 * one of the three rays gives negative infinity.
 */
#include "engine/render/ViewLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct Plane {
    Vector3 origin, u, v, cross;  // in the world; `cross` faces the front
    float area = 0, facing = 1;
};

// Where the view ray through `ndc` meets the plane's front, within the rectangle; false if not.
bool Hit(const Plane& p, const Matrix4x4& inverse, const Vector2& ndc, Vector3& at) {
    const Vector3 from = inverse.MultiplyPoint({ndc.x, ndc.y, -1.0f});
    const Vector3 d = inverse.MultiplyPoint({ndc.x, ndc.y, 1.0f}) - from;
    const float dn = Vector3::Dot(d, p.cross);
    // Against `cross` means the ray meets the front; the negated test also turns away
    // not-a-number.
    if (!(dn < 0.0f)) return false;
    const float t = Vector3::Dot(p.origin - from, p.cross) / dn;
    if (!(t >= 0.0f && t <= 1.0f)) return false;
    at = from + d * t;
    const Vector3 h = at - p.origin;
    // The point's share of each edge (`cross` carries the facing, which cancels out here).
    const float a = Vector3::Dot(Vector3::Cross(h, p.v), p.cross) / (p.area * p.area) * p.facing;
    const float b = Vector3::Dot(Vector3::Cross(p.u, h), p.cross) / (p.area * p.area) * p.facing;
    return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

}  // namespace

float ViewTextureLevel(const MeshRectangle& r, const Matrix4x4& model, const ViewOfSurface& v,
                       const Vector2& ndc) {
    constexpr float kMiss = -std::numeric_limits<float>::infinity();
    Plane p;
    p.origin = model.MultiplyPoint3x4(r.origin);
    p.u = model.MultiplyPoint3x4(r.origin + r.edgeU) - p.origin;
    p.v = model.MultiplyPoint3x4(r.origin + r.edgeV) - p.origin;
    p.facing = r.facing;
    p.cross = Vector3::Cross(p.u, p.v) * r.facing;
    p.area = p.cross.magnitude();
    const float meshArea = Vector3::Cross(r.edgeU, r.edgeV).magnitude();
    if (!(p.area > 1e-12f && meshArea > 1e-12f && v.width > 0 && v.height > 0)) return kMiss;
    Vector3 at, right, up;
    const Matrix4x4& inv = v.inverseViewProjection;
    if (!Hit(p, inv, ndc, at) || !Hit(p, inv, ndc + Vector2{2 / v.width, 0}, right) ||
        !Hit(p, inv, ndc + Vector2{0, 2 / v.height}, up))
        return kMiss;
    const float step = std::max((right - at).magnitude(), (up - at).magnitude());
    // Area ratios undo the model's scale: at twice the size the area is fourfold, and sqrt(1/4)
    // halves the texels per world unit.
    const float texelsPerUnit = v.uvPerUnit * v.texelsPerUv * std::sqrt(meshArea / p.area);
    // Two texels per step give level 1, half a texel gives -1; the floor keeps the logarithm
    // finite.
    return std::log2(std::max(step * texelsPerUnit, 1e-6f));
}

}  // namespace engine
