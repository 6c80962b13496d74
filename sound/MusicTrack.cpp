#include "sound/MusicTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/AudioSynth.h"
#include "audio/SynthTone.h"

namespace mergetide {
namespace {

constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// The MIDI note of a scale step (steps may run past an octave either way).
int ScaleNote(int root, int step) {
  int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  int index = step - octave * 7;
  return root + octave * 12 + kMajorScale[static_cast<std::size_t>(index)];
}

// A tiny deterministic generator for the melody, separate from the game's random source.
struct MelodyDice {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace

float MusicTrack::NoteHz(int midi) { return 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f); }

namespace {
constexpr int kBeatsPerBar = 4;

std::size_t SamplesPerBeat(float tempo, int sampleRate) {
  return static_cast<std::size_t>(std::lround(60.0f / tempo * static_cast<float>(sampleRate)));
}
}  // namespace

std::size_t MusicTrack::Frames(int sampleRate) const {
  return SamplesPerBeat(tempo, sampleRate) * static_cast<std::size_t>(kBeatsPerBar * bars);
}

std::shared_ptr<mt::AudioClip> MusicTrack::Render(int sampleRate) const {
  return mt::AudioSynth::ToClip(name, RenderSamples(sampleRate), sampleRate);
}

std::vector<float> MusicTrack::RenderSamples(int sampleRate) const {
  const float beat = 60.0f / tempo;
  const int beatsPerBar = kBeatsPerBar;
  const std::size_t samplesPerBeat = SamplesPerBeat(tempo, sampleRate);
  std::vector<float> mix(Frames(sampleRate), 0.0f);
  MelodyDice dice{seed * 2654435761u + 1};

  int melodyStep = 7;  // start an octave above the root
  for (int bar = 0; bar < bars; ++bar) {
    const int chord = chords[static_cast<std::size_t>(bar) % chords.size()];
    const std::size_t barStart = samplesPerBeat * static_cast<std::size_t>(bar * beatsPerBar);

    // Pad: the chord's three notes, soft and long.
    for (int third = 0; third < 3; ++third) {
      mt::SynthTone pad{.wave = mt::Waveform::Sine,
                        .startHz = NoteHz(ScaleNote(root, chord + third * 2)),
                        .seconds = beat * beatsPerBar,
                        .amplitude = 0.06f,
                        .envelope = {0.4f, 0.3f, 0.8f, 0.5f}};
      mt::AudioSynth::AddTone(mix, barStart, pad, sampleRate);
    }

    for (int b = 0; b < beatsPerBar; ++b) {
      const std::size_t beatStart = barStart + samplesPerBeat * static_cast<std::size_t>(b);
      // Bass: the chord root on beats 1 and 3, its fifth on 2 and 4.
      int bassNote = ScaleNote(root - 24, chord + (b % 2 == 0 ? 0 : 4));
      mt::SynthTone bass{.wave = mt::Waveform::Triangle,
                         .startHz = NoteHz(bassNote),
                         .seconds = beat * 0.9f,
                         .amplitude = 0.22f,
                         .envelope = {0.01f, 0.15f, 0.6f, 0.1f}};
      mt::AudioSynth::AddTone(mix, beatStart, bass, sampleRate);

      // Hats on the off-beat, like drops of water.
      if (hats > 0) {
        mt::SynthTone hat{.wave = mt::Waveform::Noise,
                          .seconds = 0.05f,
                          .amplitude = hats,
                          .envelope = {0.001f, 0.03f, 0.0f, 0.01f},
                          .lowPassStartHz = 7000,
                          .seed = static_cast<std::uint32_t>(bar * 8 + b + 1)};
        mt::AudioSynth::AddTone(mix, beatStart + samplesPerBeat / 2, hat, sampleRate);
      }

      // Melody: a gentle walk over the chord and its neighbours, now and then a rest.
      for (int n = 0; n < notesPerBeat; ++n) {
        if (dice.Below(6) == 0) continue;
        int move = dice.Below(5) - 2;
        melodyStep = std::clamp(melodyStep + move, 4, 13);
        // On the first note of a bar, land on a chord tone.
        if (b == 0 && n == 0) melodyStep = chord + 7 + (dice.Below(2) * 2);
        const float length = beat / static_cast<float>(notesPerBeat);
        mt::SynthTone note{.wave = (bar % 2 == 0) ? mt::Waveform::Sine : mt::Waveform::Triangle,
                           .startHz = NoteHz(ScaleNote(root, melodyStep)),
                           .seconds = length * 0.95f,
                           .amplitude = 0.16f,
                           .envelope = {0.01f, 0.08f, 0.5f, 0.06f}};
        mt::AudioSynth::AddTone(mix, beatStart + samplesPerBeat * static_cast<std::size_t>(n) /
                                                     static_cast<std::size_t>(notesPerBeat),
                                note, sampleRate);
      }
    }
  }
  mix.resize(Frames(sampleRate));
  mt::AudioSynth::Normalize(mix, 0.8f);
  return mix;
}

}  // namespace mergetide
