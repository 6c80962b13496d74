#pragma once

#include <cmath>

namespace mt {

/// A 2D vector of floats: positions, velocities and sizes on the plane.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  /// Length of the vector.
  float Length() const { return std::sqrt(x * x + y * y); }
  /// Squared length: cheaper when only comparing.
  constexpr float SqrLength() const { return x * x + y * y; }
  /// Dot product.
  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
  /// The point a fraction t of the way from a to b (t not clamped).
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

}  // namespace mt
