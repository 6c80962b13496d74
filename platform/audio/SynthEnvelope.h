#pragma once

namespace mt {

/// An attack-decay-sustain-release loudness shape over a sound of a given length: rises to
/// full in `attack` s, falls to `sustain` in `decay` s, holds, and fades to exactly zero over
/// the last `release` s. When the three times exceed the sound, they shrink in proportion.
struct SynthEnvelope {
  /// An envelope from its four values, in the order of its name.
  constexpr SynthEnvelope(float attack_ = 0.005f, float decay_ = 0.05f, float sustain_ = 0.8f, float release_ = 0.05f)
      : attack(attack_), decay(decay_), sustain(sustain_), release(release_) {}

  float attack;
  float decay;
  float sustain;
  float release;

  /// The gain at `t` seconds into a sound `length` seconds long (0 at and after the end).
  float GainAt(float t, float length) const;

  /// The envelope fitted to one sound length, for evaluating many samples quickly.
  struct Fitted {
    float attackEnd = 0;
    float decayEnd = 0;
    float releaseStart = 0;
    float length = 0;
    float sustain = 1;
    float inverseAttack = 0;
    float decaySlope = 0;  // loss of level per second during the decay
    float inverseRelease = 0;

    /// The gain at `t` seconds (0 at and after the end).
    float At(float t) const {
      if (t < 0 || t >= length) return 0;
      float level = sustain;
      if (t < attackEnd) {
        level = t * inverseAttack;
      } else if (t < decayEnd) {
        level = 1 - (t - attackEnd) * decaySlope;
      }
      if (t > releaseStart) level *= (length - t) * inverseRelease;
      return level;
    }
  };
  /// Fits the envelope to a sound `length` seconds long.
  Fitted Fit(float length) const;
};

}  // namespace mt
