/*
 * Fits the envelope's times to one sound length and works out its slopes beforehand, so that
 * evaluating each sample needs no division.
 */
#include "audio/SynthEnvelope.h"

#include <algorithm>

namespace mt {

SynthEnvelope::Fitted SynthEnvelope::Fit(float length) const {
  Fitted fitted;
  if (!(length > 0)) return fitted;
  float a = std::max(attack, 0.0f);
  float d = std::max(decay, 0.0f);
  float r = std::max(release, 0.0f);
  const float total = a + d + r;
  // Scaling all three keeps their proportions: 0.1, 0.1 and 0.2 s in a 0.2 s sound become 0.05,
  // 0.05 and 0.1 s, with no hold between.
  if (total > length) {
    const float shrink = length / total;
    a *= shrink;
    d *= shrink;
    r *= shrink;
  }
  fitted.length = length;
  fitted.sustain = std::clamp(sustain, 0.0f, 1.0f);
  fitted.attackEnd = a;
  fitted.decayEnd = a + d;
  fitted.releaseStart = r > 0 ? length - r : length;
  fitted.inverseAttack = a > 0 ? 1 / a : 0;
  fitted.decaySlope = d > 0 ? (1 - fitted.sustain) / d : 0;
  fitted.inverseRelease = r > 0 ? 1 / r : 0;
  return fitted;
}

float SynthEnvelope::GainAt(float t, float length) const { return Fit(length).At(t); }

}  // namespace mt
