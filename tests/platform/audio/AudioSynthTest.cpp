/*
 * Tests the sound synthesizer by measuring the samples it renders rather than comparing them with
 * stored audio. Pitch is read from the number of sign changes and loudness from the root mean
 * square, both computed by the helpers at the top. Most tones use a flat envelope, so that fading
 * does not disturb the measurement. The rest covers lengths, envelopes, repeatability, filtering,
 * joining and mixing, and input that is not a number.
 */
#include "audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace mt {
namespace {

// Counts changes of sign between neighbours in [from, to). Zero counts as positive, so a wave that
// rises from below through an exact zero gives one change, not two.
int SignChanges(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  int changes = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) changes += 1;
  }
  return changes;
}

// Sums in double to keep precision over tens of thousands of samples. The list must not be empty,
// as the sum is divided by its size.
float Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

// A tone that holds full level, so zero crossings show the pitch.
SynthTone Held(Waveform wave, float startHz, float endHz = 0) {
  // No attack, decay or release, and sustain at 1. An end frequency of 0 leaves the pitch at its
  // start.
  return {.wave = wave, .startHz = startHz, .endHz = endHz, .seconds = 1.0f, .amplitude = 0.5f,
          .envelope = {0, 0, 1, 0}};
}

TEST(AudioSynth, RenderedLengthIsSecondsTimesRate) {
  // Length is seconds times rate, so 0.01 s at 48000 gives 480 samples; zero and negative times
  // both give an empty sound.
  const struct { float seconds; int rate; std::size_t samples; } cases[] = {
      {0.5f, 44100, 22050}, {1.0f, 22050, 22050}, {0.01f, 48000, 480}, {0.0f, 44100, 0}, {-1.0f, 44100, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(AudioSynth::Render({.seconds = c.seconds}, c.rate).size(), c.samples) << c.seconds << " s at " << c.rate;
  }
  auto clip = AudioSynth::ToClip("beep", AudioSynth::Render({.seconds = 0.25f}));
  EXPECT_EQ(clip->frames(), 11025u);
  EXPECT_DOUBLE_EQ(clip->length(), 0.25);
}

TEST(AudioSynth, EveryWaveformCrossesZeroTwicePerPeriod) {
  for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
    for (float hz : {110.0f, 440.0f, 1000.0f}) {
      auto samples = AudioSynth::Render(Held(wave, hz));
      // Two changes per period over one second: 440 Hz should give 880. The slack of 3 allows for
      // the ends of the sound and rounding.
      EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 2 * hz, 3) << static_cast<int>(wave) << " at " << hz;
    }
  }
}

TEST(AudioSynth, GlideMovesFromStartToEndFrequency) {
  auto samples = AudioSynth::Render(Held(Waveform::Sine, 200, 800));
  // A tenth of the one-second sound. Changes in 0.1 s, times 10 for a full second and halved for
  // two per period, give Hz, hence the factor 5 below.
  const std::size_t tenth = samples.size() / 10;
  // Exponential glide: about 200 x 4^0.05 Hz over the first tenth, 800 x 4^-0.05 over the last.
  EXPECT_NEAR(SignChanges(samples, 0, tenth) * 5.0, 214, 12);
  EXPECT_NEAR(SignChanges(samples, samples.size() - tenth, samples.size()) * 5.0, 746, 12);
}

TEST(AudioSynth, EnvelopeStartsAndEndsAtZeroAndPeaksAtTheAmplitude) {
  SynthTone tone{.wave = Waveform::Square, .startHz = 300, .seconds = 0.3f, .amplitude = 0.6f,
                 .envelope = {0.02f, 0.05f, 0.5f, 0.1f}};
  auto samples = AudioSynth::Render(tone);
  EXPECT_EQ(samples.front(), 0.0f);
  EXPECT_EQ(samples.back(), 0.0f);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.6f, 0.01f);
  // Sustain holds at half the peak between decay and release.
  EXPECT_NEAR(std::fabs(samples[static_cast<std::size_t>(0.15 * 44100)]), 0.3f, 0.01f);
  // The release fades: the last 10 ms are quieter than the sustain.
  std::vector<float> tail(samples.end() - 441, samples.end());
  // 441 samples are 10 ms at 44100 a second, the last tenth of the 0.1 s release.
  EXPECT_LT(Rms(tail), 0.05f);
}

TEST(AudioSynth, EnvelopeLongerThanTheSoundShrinksToFit) {
  // Attack, decay and release ask for 1 + 1 + 2 = 4 s of a 1 s sound, so each shrinks to a
  // quarter. The release then fills the last 0.5 s, and at 0.9 s it is still fading.
  SynthEnvelope envelope{1, 1, 0.5f, 2};
  EXPECT_FLOAT_EQ(envelope.GainAt(0.25f, 1.0f), 1.0f);  // attack shrunk to 0.25 s
  EXPECT_FLOAT_EQ(envelope.GainAt(1.0f, 1.0f), 0.0f);
  EXPECT_GT(envelope.GainAt(0.9f, 1.0f), 0.0f);
}

TEST(AudioSynth, EqualInputsGiveEqualSamplesAndSeedsChangeNoise) {
  SynthTone noise{.wave = Waveform::Noise, .seconds = 0.2f, .lowPassStartHz = 3000, .lowPassEndHz = 300, .seed = 7};
  // Noise has to come from the seed alone; state carried over between renders would make the two
  // differ.
  EXPECT_EQ(AudioSynth::Render(noise), AudioSynth::Render(noise));
  SynthTone other = noise;
  other.seed = 8;
  EXPECT_NE(AudioSynth::Render(noise), AudioSynth::Render(other));
  SynthTone tone{.wave = Waveform::Triangle, .startHz = 523, .endHz = 262, .seconds = 0.4f};
  EXPECT_EQ(AudioSynth::Render(tone), AudioSynth::Render(tone));
}

TEST(AudioSynth, LowPassKeepsLowTonesAndDampsNoise) {
  auto noise = AudioSynth::Render({.wave = Waveform::Noise, .seconds = 0.5f, .envelope = {0, 0, 1, 0}});
  // LowPass changes the samples in place, so the level has to be taken before the call.
  const float before = Rms(noise);
  AudioSynth::LowPass(noise, 200, AudioSynth::defaultSampleRate, 2);
  EXPECT_LT(Rms(noise), before * 0.2f);

  auto low = AudioSynth::Render(Held(Waveform::Sine, 50));
  const float lowBefore = Rms(low);
  AudioSynth::LowPass(low, 2000);
  // 50 Hz lies far below the 2000 Hz cutoff, so the filter may take no more than 5 percent of the
  // level.
  EXPECT_GT(Rms(low), lowBefore * 0.95f);
}

TEST(AudioSynth, MixConcatAndSilenceKeepLengths) {
  auto a = AudioSynth::Render({.seconds = 0.1f});
  auto b = AudioSynth::Render({.startHz = 660, .seconds = 0.3f});
  auto gap = AudioSynth::Silence(0.05f);
  EXPECT_EQ(AudioSynth::Concat({a, gap, b}).size(), a.size() + gap.size() + b.size());
  // The mix is as long as the longer input: 13230 samples against 4410. Sample 100 holds both
  // sounds, while the one 100 from the end lies past the first and holds only half of the second.
  auto mixed = AudioSynth::Mix(a, b, 1, 0.5f);
  ASSERT_EQ(mixed.size(), b.size());
  EXPECT_FLOAT_EQ(mixed[100], a[100] + 0.5f * b[100]);
  EXPECT_FLOAT_EQ(mixed[b.size() - 100], 0.5f * b[b.size() - 100]);
}

TEST(AudioSynth, NonFiniteToneRendersSilentWithAWarning) {
  Log::Clear();
  auto samples = AudioSynth::Render({.startHz = std::nanf(""), .seconds = 0.1f});
  // The sound keeps its 0.1 s, 4410 samples, so whatever is timed by its length is not thrown off.
  ASSERT_EQ(samples.size(), 4410u);
  EXPECT_EQ(Rms(samples), 0.0f);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "silent"));
}

}  // namespace
}  // namespace mt
