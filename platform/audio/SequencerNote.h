#pragma once

#include <vector>

namespace mt {

/// One step of a sequencer track: the MIDI notes sounding together (60 is middle C; several
/// make a chord, none a rest), how many beats the step lasts, and how loud (0 to 1).
struct SequencerNote {
  std::vector<int> pitches;
  float beats = 1;
  float velocity = 1;
};

}  // namespace mt
