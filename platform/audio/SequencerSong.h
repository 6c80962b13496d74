#pragma once

#include <string>
#include <vector>

#include "audio/SequencerTrack.h"

namespace mt {

/// A short looping piece of music: tracks (melody, bass, chords, drums) over a tempo.
struct SequencerSong {
  std::string name = "music";
  /// Beats per minute.
  float bpm = 120;
  /// Length in beats (0: the longest track's pattern).
  float beats = 0;
  std::vector<SequencerTrack> tracks;
  int sampleRate = 44100;
  /// The loudest sample after rendering.
  float peak = 0.8f;
};

}  // namespace mt
