#include "audio/SynthEnvelope.h"

#include <algorithm>

namespace mt {

float SynthEnvelope::GainAt(float t, float length) const {
  if (t < 0 || t >= length || length <= 0) return 0;
  float a = std::max(attack, 0.0f);
  float d = std::max(decay, 0.0f);
  float r = std::max(release, 0.0f);
  const float total = a + d + r;
  if (total > length) {
    const float shrink = length / total;
    a *= shrink;
    d *= shrink;
    r *= shrink;
  }
  const float s = std::clamp(sustain, 0.0f, 1.0f);
  float level = s;
  if (t < a) {
    level = t / a;
  } else if (t < a + d) {
    level = 1 - (1 - s) * (t - a) / d;
  }
  const float untilEnd = length - t;
  if (r > 0 && untilEnd < r) level *= untilEnd / r;
  return level;
}

}  // namespace mt
