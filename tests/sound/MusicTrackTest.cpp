/*
 * Checks that NoteHz follows equal temperament: note 60 is nine semitones below 69, so 440 *
 * 2^(-9/12) gives about 261.6256 Hz.
 */
#include <gtest/gtest.h>

#include "sound/MusicTrack.h"

namespace mergetide {
namespace {

TEST(MusicTrackTest, NoteHzPutsTheAAt440AndDoublesEachOctave) {
  struct Case {
    int midi;
    float hz;
  };
  const Case cases[] = {{69, 440.0f}, {81, 880.0f}, {57, 220.0f}, {60, 261.6256f}, {72, 523.2511f}};
  for (const Case& c : cases) EXPECT_NEAR(MusicTrack::NoteHz(c.midi), c.hz, 0.01f) << "MIDI note " << c.midi;
}

}  // namespace
}  // namespace mergetide
