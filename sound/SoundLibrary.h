#pragma once

#include <memory>
#include <vector>

namespace mt {
class AudioClip;
}

namespace mergetide {

/// The game's sounds, made by code (no audio files are shipped): the title track and five
/// in-game tracks, and the nine effect clips in the order SoundManager uses. The clips are
/// lazy: their lengths are known at once, their samples are rendered when a device first
/// needs them (or ahead of that, through AudioSystem::Prepare), so a silent run renders none.
/// Made once per process and shared.
class SoundLibrary {
 public:
  /// Music: 0 the title track (loops), 1 to 5 the in-game tracks.
  static const std::vector<std::shared_ptr<mt::AudioClip>>& Music();
  /// Effects: 0-2 level up, 3 next piece, 4 confirm, 5 cancel, 6 game start, 7 game end, 8 splash.
  static const std::vector<std::shared_ptr<mt::AudioClip>>& Effects();

  /// Every clip in the order a start needs them: the title track, the effects, then the in-game tracks.
  static std::vector<std::shared_ptr<mt::AudioClip>> InOrderOfNeed();

  /// Sample rate of the music.
  static constexpr int musicSampleRate = 22050;
  /// Sample rate of the effects.
  static constexpr int effectSampleRate = 44100;
};

}  // namespace mergetide
