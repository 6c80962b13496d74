#pragma once

namespace mt {

/// How opaque a soft round dot is at a distance from its centre, as a fraction of its
/// radius: fully opaque in the inner half, then fading smoothly to nothing at the rim.
inline float SoftDotAlpha(float distanceOverRadius) {
  constexpr float inner = 0.5f;
  if (distanceOverRadius <= inner) return 1.0f;
  if (distanceOverRadius >= 1.0f) return 0.0f;
  float t = (distanceOverRadius - inner) / (1.0f - inner);
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

}  // namespace mt
