#pragma once

#include <memory>

#include "audio/SequencerSong.h"

namespace mt {

class AudioClip;

/// Renders a song into a stereo clip that loops seamlessly: tracks repeat their patterns
/// up to the song's length and the tails of the last notes wrap round to the start.
/// Deterministic: an equal song gives equal samples.
class MusicSequencer {
 public:
  /// The longest song rendered; longer ones are cut with a warning.
  static constexpr double longestSeconds = 120;

  /// Renders the song (an empty or zero-length song gives an empty clip and a warning).
  static std::shared_ptr<AudioClip> Render(const SequencerSong& song);
  /// The song's length in seconds.
  static double LengthSeconds(const SequencerSong& song);
  /// The frequency of a MIDI note (69 is A 440 Hz).
  static float MidiToHz(float note);
};

}  // namespace mt
