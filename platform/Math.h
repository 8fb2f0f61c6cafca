/*
 * Provides stateless inline float arithmetic for points, colours and frames. A frame starts in
 * Affine::TRS from a position, degrees and a scale, is chained with the parent on the left by
 * operator*, and maps points with Apply or directions with ApplyVector; Inverse leads back.
 * RotationDeg and ScaleXY take a frame apart again, and both put a mirror on the x axis, so their
 * results belong together.
 */
#pragma once
// Small value types shared by the whole game: vectors, colours and 2D affine transforms.
#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 1.0f / 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
    // Vectors no longer than 1e-9 give the zero vector instead of a division by zero, so the
    // result is not always of unit length.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 passed where a Vec3 is expected compiles and sets z to 0 rather than
    // keeping an earlier depth.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // Hex(0xFF8000) gives r = 1, g = 128/255 and b = 0; bits above the low 24 are ignored, and
    // alpha comes from the argument.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
    constexpr Color WithAlpha(float na) const { return {r, g, b, na}; }
};
inline Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
// Lands exactly on the target without overshooting: from 0 towards 10 by 3 the steps are 3, 6, 9,
// 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float l = d.Length();
    // The second test matters when maxDelta is negative and the points coincide: it keeps the
    // division below from dividing by zero.
    if (l <= maxDelta || l < 1e-9f) return target;
    return cur + d * (maxDelta / l);
}
// Angle of a direction in degrees, the way the game measures every angle.
inline float AngleOf(Vec2 v) {
    return std::atan2(v.y, v.x) * kRad2Deg;
}

// 2D affine transform: p' = A p + t, A = [a c; b d].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Scales first, then rotates, then moves. With 90 degrees and scale (2, 1), the point (1, 0)
    // becomes (2, 0), then (0, 2), then t is added.
    static Affine TRS(Vec2 t, float deg, Vec2 s) {
        float r = deg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand transform acts first, so a world matrix is parent * local; swapping the
    // operands gives a different frame.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Det() const { return a * d - b * c; }
    Affine Inverse() const {
        float det = Det();
        // A frame flattened by a zero scale has no inverse; the identity returned here keeps
        // infinities out of the caller's coordinates.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Uniform-ish scale factor, used for line widths.
    float Scale() const { return std::sqrt(std::fabs(Det())); }
    // Rotation of the frame in degrees, treating a mirror as a flip of the x axis.
    float RotationDeg() const {
        // Negating the x column undoes the mirror: scale (-1, 1) at 30 degrees reads 30. A y
        // mirror, (1, -1) at 30, reads -150, which together with ScaleXY's (-1, 1) describes the
        // same frame.
        if (Det() < 0) return std::atan2(-b, -a) * kRad2Deg;
        return std::atan2(b, a) * kRad2Deg;
    }
    Vec2 ScaleXY() const {
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        return {Det() < 0 ? -sx : sx, sy};
    }
};

}  // namespace eng
