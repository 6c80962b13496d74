/*
 * Turns a song description into one interleaved stereo clip. Render works out the length and frame
 * count, has RenderTrack synthesise each track into its own mono buffer, then pans and sums those
 * into the stereo mix. Only the finished sum is normalised, so track gains set the balance between
 * tracks.
 */
#include "audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSynth.h"
#include "core/Log.h"

namespace mt {
namespace {

float PatternBeats(const SequencerTrack& track) {
  float beats = 0;
  for (const auto& note : track.notes) beats += std::max(note.beats, 0.0f);
  return beats;
}

float SongBeats(const SequencerSong& song) {
  if (song.beats > 0) return song.beats;
  float beats = 0;
  for (const auto& track : song.tracks) beats = std::max(beats, PatternBeats(track));
  return beats;
}

// Renders one track into a mono buffer of `frames` samples, its last tails wrapped to the start.
std::vector<float> RenderTrack(const SequencerTrack& track, float songBeats, double beatSeconds, std::size_t frames,
                               int sampleRate) {
  std::vector<float> out(frames, 0.0f);
  const float patternBeats = PatternBeats(track);
  // Without this return, an empty pattern would take a modulo by zero below, and one whose steps
  // all last zero beats would never advance the loop.
  if (patternBeats <= 0 || frames == 0) return out;
  const float gate = std::clamp(track.gate, 0.05f, 1.0f);

  // Lay the pattern end to end until the song is full.
  double beat = 0;
  std::size_t step = 0;
  unsigned seed = track.seed ? track.seed : 1u;
  while (beat < songBeats) {
    const SequencerNote& note = track.notes[step % track.notes.size()];
    step += 1;
    if (note.beats <= 0) continue;
    // Computed from the running beat rather than by adding rounded lengths, so rounding errors
    // don't build up: beat 1.5 at 120 bpm and 44100 Hz starts at sample 33075.
    const auto start = static_cast<std::size_t>(std::llround(beat * beatSeconds * sampleRate));
    for (int pitch : note.pitches) {
      SynthTone tone;
      tone.wave = track.wave;
      tone.startHz = MusicSequencer::MidiToHz(static_cast<float>(pitch + track.transpose));
      tone.seconds = static_cast<float>(note.beats * beatSeconds * gate);
      tone.amplitude = track.gain * std::clamp(note.velocity, 0.0f, 1.0f);
      tone.envelope = track.envelope;
      tone.lowPassStartHz = track.lowPassHz;
      // Each pitch takes the next seed, so successive noise hits differ while a repeated render
      // uses the same seeds.
      tone.seed = seed++;
      AudioSynth::AddTone(out, start, tone, sampleRate);
    }
    beat += note.beats;
  }

  // Tails that ran past the end sound again at the start, so the loop has no seam.
  for (std::size_t i = frames; i < out.size(); ++i) out[i % frames] += out[i];
  out.resize(frames);
  return out;
}

}  // namespace

float MusicSequencer::MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

double MusicSequencer::LengthSeconds(const SequencerSong& song) {
  if (!(song.bpm > 0)) return 0;
  return std::min(SongBeats(song) * 60.0 / song.bpm, longestSeconds);
}

std::shared_ptr<AudioClip> MusicSequencer::Render(const SequencerSong& song) {
  const int rate = song.sampleRate > 0 ? song.sampleRate : AudioSynth::defaultSampleRate;
  if (!(song.bpm > 0) || SongBeats(song) <= 0) {
    Log::Warning("MusicSequencer: song '" + song.name + "' has no tempo or no notes; its clip is empty");
    return AudioClip::Create(song.name, 2, rate, {});
  }
  const double beatSeconds = 60.0 / song.bpm;
  if (SongBeats(song) * beatSeconds > longestSeconds) {
    Log::Warning("MusicSequencer: song '" + song.name + "' is cut to 120 s");
  }
  const double seconds = LengthSeconds(song);
  // Taken back from the capped length, so a cut song also stops laying notes there: 300 beats at
  // 120 bpm would last 150 s, but become 240 beats in 120 s.
  const float songBeats = static_cast<float>(seconds / beatSeconds);
  const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));

  // Each track in mono, then placed in the stereo field.
  std::vector<float> stereo(frames * 2, 0.0f);
  for (const auto& track : song.tracks) {
    const std::vector<float> mono = RenderTrack(track, songBeats, beatSeconds, frames, rate);
    // Maps pan to an angle from 0 to a quarter turn, so the squares of left and right sum to 1 and
    // power stays even across the field: pan 0 gives each side about 0.707.
    const float angle = (std::clamp(track.pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
    const float left = std::cos(angle);
    const float right = std::sin(angle);
    for (std::size_t i = 0; i < frames; ++i) {
      stereo[2 * i] += mono[i] * left;
      stereo[2 * i + 1] += mono[i] * right;
    }
  }
  AudioSynth::Normalize(stereo, song.peak);
  return AudioClip::Create(song.name, 2, rate, std::move(stereo));
}

}  // namespace mt
