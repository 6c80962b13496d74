#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "audio/SynthTone.h"

namespace mt {

class AudioClip;

/// Makes sounds from numbers so the game ships no audio files: tones with glides and
/// envelopes, noise, mixing, joining and a low-pass filter on mono float buffers.
/// Everything is deterministic: equal inputs give equal samples on every run.
class AudioSynth {
 public:
  /// The rate the game's sounds are made at.
  static constexpr int defaultSampleRate = 44100;

  /// Renders a tone (or noise) into a new mono buffer of round(seconds x rate) samples.
  static std::vector<float> Render(const SynthTone& tone, int sampleRate = defaultSampleRate);
  /// How many samples a tone renders to (what Render gives and AddTone adds), without rendering it.
  static std::size_t ToneSamples(const SynthTone& tone, int sampleRate = defaultSampleRate);
  /// Adds a rendered tone into `into` starting at sample `offset`, growing it as needed.
  static void AddTone(std::vector<float>& into, std::size_t offset, const SynthTone& tone,
                      int sampleRate = defaultSampleRate);
  /// Adds `add` x gain into `into` from sample `offset`, growing it as needed.
  static void MixInto(std::vector<float>& into, const std::vector<float>& add, std::size_t offset = 0,
                      float gain = 1);
  /// Two buffers played together (the longer length).
  static std::vector<float> Mix(const std::vector<float>& a, const std::vector<float>& b, float gainA = 1,
                                float gainB = 1);
  /// Buffers one after the other.
  static std::vector<float> Concat(const std::vector<std::vector<float>>& parts);
  /// `seconds` of silence.
  static std::vector<float> Silence(float seconds, int sampleRate = defaultSampleRate);
  /// One-pole low-pass at `cutoffHz`, applied `poles` times (each adds 6 dB per octave).
  static void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate = defaultSampleRate,
                      int poles = 1);
  /// Multiplies every sample by the envelope over the buffer's length.
  static void ApplyEnvelope(std::vector<float>& samples, const SynthEnvelope& envelope,
                            int sampleRate = defaultSampleRate);
  /// Scales so that the loudest sample is `peak` (silence stays silence).
  static void Normalize(std::vector<float>& samples, float peak = 0.9f);
  /// The value of a waveform at `phase` (0 to 1) of its period; Noise gives 0.
  static float Oscillate(Waveform wave, double phase);
  /// A shared mono clip from a buffer.
  static std::shared_ptr<AudioClip> ToClip(std::string name, std::vector<float> mono,
                                           int sampleRate = defaultSampleRate);
};

}  // namespace mt
