#pragma once

#include <vector>

#include "audio/SequencerNote.h"
#include "audio/SynthEnvelope.h"
#include "audio/Waveform.h"

namespace mt {

/// One instrument of a song: a pattern of notes repeated until the song ends, played with
/// a waveform and envelope at a gain, placed left (-1) to right (1).
struct SequencerTrack {
  std::vector<SequencerNote> notes;
  Waveform wave = Waveform::Square;
  SynthEnvelope envelope = {};
  /// Loudness of the track before the song is normalised.
  float gain = 0.25f;
  /// Stereo place, -1 left to 1 right.
  float pan = 0;
  /// Part of each step that sounds (0 to 1): below 1 leaves a gap between notes.
  float gate = 0.9f;
  /// Semitones added to every pitch.
  int transpose = 0;
  /// Low-pass cutoff of every note in Hz (0: none), to soften square and saw tones.
  float lowPassHz = 0;
  /// Seed of noise notes (drums).
  unsigned seed = 1;
};

}  // namespace mt
