/*
 * Builds mono float buffers from tone descriptions and reworks them with mixing, filtering and
 * envelopes. A tone is first checked, then its length is turned into a sample count, and AddVoice
 * adds it into a buffer through a loop compiled for its waveform and filter choice. Adding rather
 * than overwriting lets tones overlap in one buffer. The operations keep no state between calls
 * apart from a sine table built once.
 */
#include "audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace mt {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// One period of a sine with a guard entry, for interpolated lookups.
const std::array<float, kTableSize + 1>& SineTable() {
  // A local static is initialised once even when several threads arrive together, which matters
  // because lazy clips may be rendered on workers.
  static const auto table = [] {
    std::array<float, kTableSize + 1> values{};
    for (int i = 0; i <= kTableSize; ++i) values[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return values;
  }();
  return table;
}

// Expects a phase from 0 to below 1. The highest index is then 4095, and index + 1 reaches the
// guard entry, which closes the period. Phase 0.25 lands exactly on entry 1024, the crest.
float Sine(double phase) {
  const auto& table = SineTable();
  const double position = phase * kTableSize;
  const int index = static_cast<int>(position);
  const float fraction = static_cast<float>(position - index);
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

// The one-pole low-pass coefficient for a cutoff (a cheap, stable form of 1 - e^-w).
float LowPassCoefficient(double cutoffHz, int sampleRate) {
  // For a positive cutoff the result stays between 0 and 1, so the filter cannot overshoot its
  // input. 1000 Hz at 44100 gives w of about 0.142 and a coefficient of about 0.125.
  const double w = kTwoPi * cutoffHz / sampleRate;
  return static_cast<float>(w / (1 + w));
}

// The longest sound made in one piece; longer requests are cut with a warning.
constexpr float kLongestSeconds = 600;

std::size_t SampleCount(float seconds, int sampleRate) {
  // The negated test also turns a NaN length into 0 samples. Half a second at 44100 gives 22050.
  if (!(seconds > 0) || sampleRate <= 0) return 0;
  seconds = std::min(seconds, kLongestSeconds);
  return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
}

// The tone with values that cannot be rendered replaced (and said so).
SynthTone Checked(SynthTone tone) {
  auto bad = [](float value) { return !std::isfinite(value) || value < 0; };
  if (bad(tone.startHz) || bad(tone.endHz) || bad(tone.lowPassStartHz) || bad(tone.lowPassEndHz) ||
      !std::isfinite(tone.amplitude)) {
    Log::Warning("AudioSynth: a tone with a negative or non-finite frequency or amplitude renders silent");
    // Only pitch, filter and amplitude are cleared; seconds stays, so a refused tone still fills
    // its time with silence and later sounds keep their place.
    tone.startHz = tone.endHz = tone.lowPassStartHz = tone.lowPassEndHz = 0;
    tone.amplitude = 0;
  }
  if (tone.seconds > kLongestSeconds) {
    // Only the warning is given here; SampleCount does the cutting.
    Log::Warning("AudioSynth: a tone longer than 600 s is cut to 600 s");
  }
  return tone;
}

// Adds one tone into out[0, count); one copy of the loop per waveform and filter choice.
template <Waveform kWave, bool kFiltered>
void AddVoiceAs(float* out, std::size_t count, const SynthTone& tone, int sampleRate) {
  const double rate = sampleRate;
  const double endHz = tone.endHz > 0 ? tone.endHz : tone.startHz;
  const double steps = count > 1 ? static_cast<double>(count - 1) : 1.0;
  // Pitch moves by an equal ratio per sample, which the ear hears as an even glide. From 440 to
  // 880 Hz over 101 samples there are 100 steps, each multiplying by 2^(1/100), about 1.007. A
  // start of 0 has no ratio to take, so the end pitch is then ignored.
  const double glide = tone.startHz > 0 ? std::pow(endHz / tone.startHz, 1.0 / steps) : 1.0;
  constexpr bool filtered = kFiltered;
  const double cutoffEnd = tone.lowPassEndHz > 0 ? tone.lowPassEndHz : tone.lowPassStartHz;
  // The cutoff moves in blocks of samples: its coefficient costs a division.
  constexpr std::size_t kBlock = 32;
  // The same ratio taken 32 samples at a time: from 1000 to 4000 Hz over 3200 steps, each block
  // multiplies the cutoff by 4^(1/100), about 1.014.
  const double cutoffGlide = filtered ? std::pow(cutoffEnd / tone.lowPassStartHz, kBlock / steps) : 1.0;
  const SynthEnvelope::Fitted envelope = tone.envelope.Fit(static_cast<float>(steps / rate));
  const float dt = static_cast<float>(1.0 / rate);
  const float amplitude = tone.amplitude;

  double step = tone.startHz / rate;
  const bool gliding = glide != 1.0;
  double cutoff = tone.lowPassStartHz;
  float coefficient = filtered ? LowPassCoefficient(cutoff, sampleRate) : 0.0f;
  double phase = 0;
  float filterState = 0;
  // The xorshift below would stay at 0 forever from a seed of 0, so 1 takes its place. Equal seeds
  // give equal noise.
  std::uint32_t noise = tone.seed ? tone.seed : 1u;
  // The last sample lands exactly on the end, where the envelope is zero: nothing to add.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    // Oscillator.
    float value;
    if constexpr (kWave == Waveform::Sine) {
      value = Sine(phase);
    } else if constexpr (kWave == Waveform::Square) {
      value = phase < 0.5 ? 1.0f : -1.0f;
    } else if constexpr (kWave == Waveform::Triangle) {
      value = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    } else if constexpr (kWave == Waveform::Saw) {
      value = static_cast<float>(2 * phase - 1);
    } else {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      value = static_cast<float>(noise) * (2.0f / 4294967295.0f) - 1.0f;
    }
    phase += step;
    // floor rather than subtracting 1, because a frequency above the sample rate advances more
    // than one period per sample.
    if (phase >= 1) phase -= std::floor(phase);
    if (gliding) step *= glide;
    // Filter.
    if constexpr (filtered) {
      // The first update comes at sample 31, so the opening block uses the starting cutoff.
      if (i % kBlock == kBlock - 1) {
        cutoff *= cutoffGlide;
        coefficient = LowPassCoefficient(cutoff, sampleRate);
      }
      // Moves the state part of the way towards the input; it starts at 0, so a filtered tone
      // rises from silence.
      filterState += coefficient * (value - filterState);
      value = filterState;
    }
    out[i] += value * amplitude * envelope.At(static_cast<float>(i) * dt);
  }
}

template <Waveform kWave>
void AddVoiceWave(float* out, std::size_t count, const SynthTone& tone, int sampleRate) {
  // Decides the filter once per tone instead of per sample. The filtered loop divides by the
  // starting cutoff, so it is entered only when that is above 0; an end cutoff alone has no
  // effect.
  if (tone.lowPassStartHz > 0) {
    AddVoiceAs<kWave, true>(out, count, tone, sampleRate);
  } else {
    AddVoiceAs<kWave, false>(out, count, tone, sampleRate);
  }
}

// Adds one tone into out[0, count).
void AddVoice(float* out, std::size_t count, const SynthTone& tone, int sampleRate) {
  // A count of 0 also covers a sample rate of 0 or less, so the rate is never divided by in that
  // case.
  if (count == 0 || tone.amplitude == 0) return;
  switch (tone.wave) {
    case Waveform::Sine: return AddVoiceWave<Waveform::Sine>(out, count, tone, sampleRate);
    case Waveform::Square: return AddVoiceWave<Waveform::Square>(out, count, tone, sampleRate);
    case Waveform::Triangle: return AddVoiceWave<Waveform::Triangle>(out, count, tone, sampleRate);
    case Waveform::Saw: return AddVoiceWave<Waveform::Saw>(out, count, tone, sampleRate);
    case Waveform::Noise: return AddVoiceWave<Waveform::Noise>(out, count, tone, sampleRate);
  }
}

}  // namespace

float AudioSynth::Oscillate(Waveform wave, double phase) {
  // Whole periods are dropped, so 1.25 reads as 0.25 and -0.25 as 0.75.
  phase -= std::floor(phase);
  switch (wave) {
    case Waveform::Sine: return Sine(phase);
    case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Waveform::Saw: return static_cast<float>(2 * phase - 1);
    case Waveform::Noise: return 0;
  }
  return 0;
}

std::vector<float> AudioSynth::Render(const SynthTone& given, int sampleRate) {
  const SynthTone tone = Checked(given);
  std::vector<float> out(SampleCount(tone.seconds, sampleRate), 0.0f);
  AddVoice(out.data(), out.size(), tone, sampleRate);
  return out;
}

std::size_t AudioSynth::ToneSamples(const SynthTone& tone, int sampleRate) {
  return SampleCount(tone.seconds, sampleRate);
}

void AudioSynth::AddTone(std::vector<float>& into, std::size_t offset, const SynthTone& given, int sampleRate) {
  const SynthTone tone = Checked(given);
  const std::size_t count = SampleCount(tone.seconds, sampleRate);
  // Growth must come before data() is taken, since it may move the buffer. Adding 50 samples at
  // offset 150 to a buffer of 100 makes it 200 long, with silence from 100 to 149.
  if (into.size() < offset + count) into.resize(offset + count, 0.0f);
  AddVoice(into.data() + offset, count, tone, sampleRate);
}

void AudioSynth::MixInto(std::vector<float>& into, const std::vector<float>& add, std::size_t offset, float gain) {
  if (into.size() < offset + add.size()) into.resize(offset + add.size(), 0.0f);
  // Sums are not limited to -1..1; Normalize can bring a loud mix back into range.
  for (std::size_t i = 0; i < add.size(); ++i) into[offset + i] += add[i] * gain;
}

std::vector<float> AudioSynth::Mix(const std::vector<float>& a, const std::vector<float>& b, float gainA, float gainB) {
  std::vector<float> out;
  MixInto(out, a, 0, gainA);
  MixInto(out, b, 0, gainB);
  return out;
}

std::vector<float> AudioSynth::Concat(const std::vector<std::vector<float>>& parts) {
  std::vector<float> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<float> AudioSynth::Silence(float seconds, int sampleRate) {
  return std::vector<float>(SampleCount(seconds, sampleRate), 0.0f);
}

void AudioSynth::LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate, int poles) {
  if (!(cutoffHz > 0) || sampleRate <= 0) return;
  const float a = LowPassCoefficient(cutoffHz, sampleRate);
  for (int pole = 0; pole < poles; ++pole) {
    // Each pass starts from rest and filters the previous pass's output in place.
    float state = 0;
    for (float& sample : samples) {
      state += a * (sample - state);
      sample = state;
    }
  }
}

void AudioSynth::ApplyEnvelope(std::vector<float>& samples, const SynthEnvelope& envelope, int sampleRate) {
  if (samples.empty() || sampleRate <= 0) return;
  // Time runs from the first sample to the last, so 44101 samples at 44100 span exactly 1 second.
  // The last sample is set to 0 outright, so the buffer ends in silence whatever the rounding.
  const float length = static_cast<float>(samples.size() - 1) / sampleRate;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] *= i + 1 == samples.size() ? 0.0f : envelope.GainAt(static_cast<float>(i) / sampleRate, length);
  }
}

void AudioSynth::Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
  // Silence has no peak to scale from and would divide by zero. Otherwise quiet sounds are raised
  // as well: a loudest sample of 0.5 with peak 0.9 scales by 1.8.
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& sample : samples) sample *= scale;
}

std::shared_ptr<AudioClip> AudioSynth::ToClip(std::string name, std::vector<float> mono, int sampleRate) {
  return AudioClip::Create(std::move(name), 1, sampleRate, std::move(mono));
}

}  // namespace mt
