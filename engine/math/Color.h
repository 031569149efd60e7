/*
 * Holds a colour as four floats, with component-wise arithmetic, named constants and blending. The
 * operators treat alpha like the other channels and clamp nothing, so sums can exceed 1 and
 * differences can go negative. Conversion to Vector4 maps r, g, b, a to x, y, z, w, and equality
 * relies on it.
 */
#pragma once
// Linear RGBA colour with components nominally in 0..1; alpha defaults to opaque.
#include <optional>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    Vector4 ToVector4() const { return {r, g, b, a}; }
    static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing if malformed.
    static std::optional<Color> FromHex(std::string_view hex);

    static Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow rather than pure (1, 1, 0), which looks greenish on screens.
    static Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color grey() { return gray(); }
    // Transparent black, unlike a default Color, which is opaque black.
    static Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    static Color LerpUnclamped(const Color& x, const Color& y, float t);
    // Keeps t within 0..1, so t = 1.5 gives the same as t = 1.
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
};

inline Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
// Alpha is subtracted too: the difference of two opaque colours has alpha 0.
inline Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Tints one colour by another; white leaves it unchanged.
inline Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha as well: an opaque colour times 0.5 becomes half transparent.
inline Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
inline Color operator*(float s, const Color& c) {
    return c * s;
}
inline Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
inline Color& operator+=(Color& x, const Color& y) {
    return x = x + y;
}
inline Color& operator*=(Color& x, const Color& y) {
    return x = x * y;
}
inline Color& operator*=(Color& c, float s) {
    return c = c * s;
}
// Approximate, like the vectors.
inline bool operator==(const Color& x, const Color& y) {
    return x.ToVector4() == y.ToVector4();
}
// Defined through ==, so the two stay opposites whatever the tolerance.
inline bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

}  // namespace engine
