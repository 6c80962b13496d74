#pragma once

#include <cstdint>

#include "audio/SynthEnvelope.h"
#include "audio/Waveform.h"

namespace mt {

/// One synthesised sound: a waveform gliding (exponentially) from startHz to endHz, shaped by an
/// envelope, optionally low-passed with a cutoff that glides too. Rendered by AudioSynth::Render.
struct SynthTone {
  /// The shape of each cycle.
  Waveform wave = Waveform::Sine;
  /// Frequency at the start, in Hz.
  float startHz = 440;
  /// Frequency at the end (0: no glide, stays at startHz).
  float endHz = 0;
  /// Length in seconds.
  float seconds = 0.2f;
  /// Peak amplitude (0 to 1).
  float amplitude = 0.5f;
  /// Loudness over the sound.
  SynthEnvelope envelope = {};
  /// One-pole low-pass cutoff at the start, Hz (0: no filter).
  float lowPassStartHz = 0;
  /// Cutoff at the end (0: same as the start).
  float lowPassEndHz = 0;
  /// Seed of the noise waveform (equal seeds give equal noise).
  std::uint32_t seed = 1;
};

}  // namespace mt
