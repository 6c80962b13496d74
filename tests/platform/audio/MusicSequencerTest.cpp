/*
 * Renders small songs with MusicSequencer::Render and checks the interleaved stereo samples that
 * come back: their length, repeatability, peak level, wrapped tail, panning and the empty case.
 * PeakOf reduces a range of frames in one channel to its loudest value, which lets the tests
 * compare levels instead of exact waveforms. The songs are built afresh inside the tests, so a
 * changed tempo or length does not carry over to another test.
 */
#include "audio/MusicSequencer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace mt {
namespace {

// Melody and chords last 8 beats but the bass only 4, so the bass must play twice to fill the
// song.
SequencerSong TwoBarSong() {
  SequencerSong song;
  song.name = "theme";
  song.bpm = 120;
  SequencerTrack melody;
  melody.wave = Waveform::Triangle;
  melody.notes = {{{72}, 1}, {{76}, 1}, {{79}, 1}, {{}, 1}, {{77}, 2}, {{74}, 2}};
  melody.pan = -0.3f;
  SequencerTrack bass;
  bass.wave = Waveform::Square;
  bass.lowPassHz = 800;
  bass.notes = {{{36}, 2}, {{43}, 2}};
  SequencerTrack chords;
  chords.wave = Waveform::Saw;
  chords.notes = {{{60, 64, 67}, 4}, {{57, 60, 65}, 4}};
  song.tracks = {melody, bass, chords};
  return song;
}

// Covers frames `from` up to but not including `to`. Frame 10 of channel 1 is sample 2 * 10 + 1 =
// 21; an empty range gives 0.
float PeakOf(const std::vector<float>& samples, std::size_t from, std::size_t to, int channel) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(samples[2 * i + channel]));
  return peak;
}

TEST(MusicSequencer, SongLengthFollowsTheLongestPatternAndTempo) {
  SequencerSong song = TwoBarSong();
  auto clip = MusicSequencer::Render(song);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 4u * 44100u);  // 8 beats at 120 bpm
  song.beats = 32;                         // patterns repeat to fill 16 s
  EXPECT_EQ(MusicSequencer::Render(song)->frames(), 16u * 44100u);
  EXPECT_DOUBLE_EQ(MusicSequencer::LengthSeconds(song), 16.0);
}

TEST(MusicSequencer, EqualSongsGiveEqualSamplesAndThePeakIsNormalised) {
  auto first = MusicSequencer::Render(TwoBarSong());
  auto second = MusicSequencer::Render(TwoBarSong());
  EXPECT_EQ(first->samples(), second->samples());
  EXPECT_NEAR(PeakOf(first->samples(), 0, first->frames(), 0), 0.8f, 1e-5f);
}

TEST(MusicSequencer, TailOfTheLastNoteWrapsRoundToTheStart) {
  // Beat 0 is a rest; the last note runs past the end of the 4-beat song.
  SequencerSong song;
  song.bpm = 60;
  song.beats = 4;
  SequencerTrack track;
  track.gate = 1;
  // At one beat a second the note starts at 3 s and lasts until 5 s. The second beyond the end
  // lands on 0 to 1 s, and 1 to 2 s must stay exactly silent.
  track.notes = {{{}, 3}, {{69}, 2}};
  song.tracks = {track};
  auto clip = MusicSequencer::Render(song);
  ASSERT_EQ(clip->frames(), 4u * 44100u);
  EXPECT_GT(PeakOf(clip->samples(), 0, 44100 / 2, 0), 0.1f);
  EXPECT_EQ(PeakOf(clip->samples(), 44100, 2 * 44100, 0), 0.0f);
}

TEST(MusicSequencer, PanFullyLeftLeavesTheRightChannelSilent) {
  SequencerSong song;
  SequencerTrack track;
  track.pan = -1;
  track.notes = {{{60}, 1}};
  song.tracks = {track};
  auto clip = MusicSequencer::Render(song);
  EXPECT_GT(PeakOf(clip->samples(), 0, clip->frames(), 0), 0.5f);
  EXPECT_LT(PeakOf(clip->samples(), 0, clip->frames(), 1), 1e-6f);
}

TEST(MusicSequencer, SongWithoutNotesGivesAnEmptyClipAndAWarning) {
  // Drops earlier messages so that the warning found below can only come from this render.
  Log::Clear();
  SequencerSong song;
  song.tracks = {SequencerTrack{}};
  auto clip = MusicSequencer::Render(song);
  EXPECT_EQ(clip->frames(), 0u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no tempo or no notes"));
}

TEST(MusicSequencer, MidiNoteSixtyNineIsConcertA) {
  EXPECT_FLOAT_EQ(MusicSequencer::MidiToHz(69), 440.0f);
  EXPECT_NEAR(MusicSequencer::MidiToHz(60), 261.63f, 0.01f);
}

}  // namespace
}  // namespace mt
