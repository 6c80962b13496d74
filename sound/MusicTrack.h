#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mt {
class AudioClip;
}

namespace mergetide {

/// A short piece of music described by numbers: tempo, key, chords and a seed that grows
/// the melody. Rendered by code into a mono clip: melody, bass, a soft pad and light hats.
struct MusicTrack {
  /// The clip's name.
  std::string name;
  /// Beats per minute.
  float tempo = 100;
  /// MIDI note of the key's root (60 is middle C).
  int root = 60;
  /// Chord roots per bar, as steps of the major scale (0 = I, 3 = IV, 4 = V, 5 = vi).
  std::vector<int> chords = {0, 5, 3, 4};
  /// Bars in the track (the chords repeat).
  int bars = 8;
  /// Grows the melody; equal seeds give equal tracks.
  std::uint32_t seed = 1;
  /// Melody notes per beat (1 or 2).
  int notesPerBeat = 2;
  /// Loudness of the hats (0: none).
  float hats = 0.05f;

  /// Renders the track at `sampleRate`.
  std::shared_ptr<mt::AudioClip> Render(int sampleRate) const;
  /// The track's samples at `sampleRate` (what Render's clip holds).
  std::vector<float> RenderSamples(int sampleRate) const;
  /// The track's length in samples at `sampleRate`, known without rendering it.
  std::size_t Frames(int sampleRate) const;
  /// The frequency of a MIDI note in Hz (69 is the A at 440 Hz; one step is a semitone).
  static float NoteHz(int midi);
};

}  // namespace mergetide
