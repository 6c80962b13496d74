#pragma once

#include "core/Mathf.h"
#include "core/Vec2.h"

namespace mt {

/// A 3D vector of floats: transform positions and scales (z is depth only).
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr Vec3 operator/(float k) const { return {x / k, y / k, z / k}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  /// The x and y components.
  constexpr Vec2 xy() const { return {x, y}; }
  /// Length of the vector.
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  /// Squared length: cheaper when only comparing.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  /// Component-wise product.
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  /// The point a fraction t of the way from a to b (t not clamped).
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  /// The vector turned by `degrees` about the z axis (counter-clockwise).
  static Vec3 RotatedZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float radians = degrees * 3.14159265358979f / 180.0f;
    float c = Mathf::Cos(radians);
    float s = Mathf::Sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
  /// Nearly equal: squared distance below 1e-10.
  static constexpr bool NearlyEqual(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
};

}  // namespace mt
