// Synthesis speed: where a device sounds, the game renders its six music tracks and nine effects on workers from its start.
#include <benchmark/benchmark.h>

#include "audio/AudioClip.h"
#include "audio/AudioSynth.h"
#include "audio/MusicSequencer.h"

namespace {

// A 30 s, 120 bpm song like the game's: melody, bass, three-note chords and hats.
mt::SequencerSong ThirtySecondSong() {
  mt::SequencerSong song;
  // 60 beats at 120 a minute last 60 / 120 * 60 = 30 seconds; changing either number changes the
  // length the benchmark's name promises.
  song.bpm = 120;
  song.beats = 60;
  mt::SequencerTrack melody;
  melody.wave = mt::Waveform::Triangle;
  // These lengths add up to 6 beats, against 4 for the bass and 16 for the chords; the last entry
  // has no pitch.
  melody.notes = {{{72}, 0.5f}, {{74}, 0.5f}, {{76}, 1}, {{79}, 1}, {{77}, 0.5f}, {{76}, 0.5f}, {{74}, 1}, {{}, 1}};
  mt::SequencerTrack bass;
  bass.wave = mt::Waveform::Square;
  bass.lowPassHz = 900;
  bass.notes = {{{36}, 1}, {{43}, 1}, {{41}, 1}, {{43}, 1}};
  mt::SequencerTrack chords;
  chords.wave = mt::Waveform::Saw;
  chords.lowPassHz = 2000;
  chords.gain = 0.12f;
  chords.notes = {{{60, 64, 67}, 4}, {{57, 60, 64}, 4}, {{53, 57, 60}, 4}, {{55, 59, 62}, 4}};
  mt::SequencerTrack hats;
  hats.wave = mt::Waveform::Noise;
  hats.gain = 0.05f;
  hats.gate = 0.2f;
  hats.envelope = {0.001f, 0.03f, 0.0f, 0.02f};
  hats.notes = {{{0}, 0.5f}};
  song.tracks = {melody, bass, chords, hats};
  return song;
}

void BM_RenderThirtySecondStereoSong(benchmark::State& state) {
  // Built once outside the loop, so only the rendering is timed.
  const mt::SequencerSong song = ThirtySecondSong();
  for (auto _ : state) {
    auto clip = mt::MusicSequencer::Render(song);
    benchmark::DoNotOptimize(clip->samples().data());
  }
}
BENCHMARK(BM_RenderThirtySecondStereoSong)->Unit(benchmark::kMillisecond);

void BM_RenderMergeEffect(benchmark::State& state) {
  for (auto _ : state) {
    // The pop's end frequency is twice its start, a rise of one octave. The noise lasts 0.3 s
    // against 0.18 s, so the two buffers given to Mix are meant for different durations.
    auto pop = mt::AudioSynth::Render({.wave = mt::Waveform::Sine, .startHz = 520, .endHz = 1040, .seconds = 0.18f});
    auto splash = mt::AudioSynth::Render(
        {.wave = mt::Waveform::Noise, .seconds = 0.3f, .amplitude = 0.3f, .lowPassStartHz = 4000, .lowPassEndHz = 300});
    auto mixed = mt::AudioSynth::Mix(pop, splash);
    // Using the mixed data keeps both renders and the mix in the measured work.
    benchmark::DoNotOptimize(mixed.data());
  }
}
BENCHMARK(BM_RenderMergeEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
