// Small value types shared by the whole engine: vectors, colours and a 3D affine frame.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this before calling std::sin or std::cos, which take radians: 180 becomes
// kPi.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Divides both components as they are; a zero s gives infinity or NaN at run time, not an error.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares exactly, without a tolerance, so two results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit on purpose of use: a Vec2 can be passed wherever a Vec3 is taken, such as
  // Affine::Apply.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point at z = 0
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Drops z for good; converting the result back to a Vec3 gives z = 0.
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with components from 0 to 1.
struct Color {
  // The default is opaque white, so multiplying by it changes nothing.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// t is not limited: Lerp(10, 20, 0.5) is 15, but t = 1.5 runs past the end to 25. Pass t through
// Clamp01 first where the result must stay between a and b.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Alpha is blended like the other components. A t outside 0 to 1 can push components out of their
// range.
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Column-major 3x4 affine transform: rotation/scale in m[0..8] (columns), translation in t.
struct Affine {
  // Starts as the identity. Each group of three is one column, the place where the x, y or z axis
  // lands.
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 t{};

  // For points: the translation is added last, so the origin maps to t.
  Vec3 Apply(Vec3 p) const {
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z + t.x, m[1] * p.x + m[4] * p.y + m[7] * p.z + t.y,
            m[2] * p.x + m[5] * p.y + m[8] * p.z + t.z};
  }
  // For directions and offsets, which must not shift with the frame's position, so t is left out.
  Vec3 ApplyVector(Vec3 p) const {
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z, m[1] * p.x + m[4] * p.y + m[7] * p.z,
            m[2] * p.x + m[5] * p.y + m[8] * p.z};
  }
  Affine operator*(const Affine& o) const;
  // Undoes Apply up to rounding. When the determinant is below 1e-12 in size the result is finite
  // but no longer a true inverse.
  Affine Inverse() const;
  // Translation, Euler rotation in degrees (applied Z, then X, then Y) and scale.
  static Affine TRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
};

}  // namespace eng
