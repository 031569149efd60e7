#pragma once
// A 2D affine map (rotation, scale, shear, translation): how interface elements are placed on
// their canvas. x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/math/Vector2.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 MapPoint(const Vector2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    Vector2 MapVector(const Vector2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    static Affine2 Translate(const Vector2& t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Columns are the images of the x and y axes.
    static Affine2 FromAxes(const Vector2& xAxis, const Vector2& yAxis, const Vector2& t) {
        return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, t.x, t.y};
    }

    // Zero map when singular (an element scaled to nothing cannot be hit).
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

// (m * n) applies n first.
inline Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

}  // namespace engine
