#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/SingleInstance.h"
#include "sound/Sfx.h"

namespace mt {
class AudioClip;
class AudioSource;
class Collider2D;
class Water2D;
}  // namespace mt

namespace mergetide {

/// Owner of all sound: one looping music channel, a pool of effect channels used in
/// rotation, the title music, a shuffled in-game play-list, fades around scene changes
/// and game over, and the two stored volumes ("BgmVolume", "SfxVolume").
class SoundManager : public mt::Component, public mt::SingleInstance<SoundManager> {
 public:
  /// The music channel (editor).
  mt::AudioSource* bgmPlayer = nullptr;
  /// Music: 0 the title track, 1 to 5 the in-game tracks (editor).
  std::vector<std::shared_ptr<mt::AudioClip>> bgmClip;
  /// User music volume, 0 to 1.
  float bgmVolume = 0.6f;
  /// Length of a music fade, seconds.
  float bgmFadeTime = 0.5f;
  /// The shuffled order of in-game tracks (1 to 5, each once).
  std::array<int, 5> bgmPlayListNum{};
  /// False while a fade and its settling wait run.
  bool bgmFadeIsDone = true;
  /// True while the in-game play-list is meant to keep running.
  bool isPlayingBgmList = false;
  /// The effect channels, used in rotation (editor).
  std::vector<mt::AudioSource*> sfxPlayer;
  /// Effect clips: 0-2 level up, 3 next piece, 4 confirm, 5 cancel, 6 game start, 7 game end, 8 splash,
  /// 9 tap (editor).
  std::vector<std::shared_ptr<mt::AudioClip>> sfxClip;
  /// The effect channel the next effect uses.
  int sfxCursor = 0;
  /// User effects volume, 0 to 1.
  float sfxVolume = 1.0f;

  /// Plays one effect on the current channel, then moves the cursor to the next free channel.
  void SfxPlay(Sfx effect);
  /// Plays the game-start effect when the scene asked for is "Main".
  void GameStartSound(const std::string& sceneName);
  /// Plays the splash effect (listener of the water's contact event; the arguments are ignored).
  void SplashSfx(mt::Water2D& water, mt::Collider2D& collider, bool entered);
  /// Starts the title music, faded in or at once.
  void StartTitleBgm(bool fade);
  /// Shuffles the play-list and starts the in-game music.
  void StartBgm();
  /// Fades the music in (true) or out (false); bgmFadeIsDone is false until 0.5 s after it ends.
  void BgmFade(bool commend);
  /// Sets the music volume from a percentage (0 to 100), at once.
  void ChangeBgmVolume(float percent);
  /// Sets every effect channel's volume from a percentage (0 to 100).
  void ChangeSfxVolume(float percent);
  /// Plays a tap at the effects volume just set, at most one each 0.15 s of real time, so
  /// that dragging the effects slider lets the player hear where it is.
  void PreviewSfxVolume();
  /// Holds the music where it is while the game is paused (true) and goes on from there (false).
  void HoldMusic(bool hold);
  /// Stores both volumes.
  void SaveSoundVolume();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  mt::Routine PlayBgmList();
  mt::Routine FadeBgm(bool commend);
  void TraceMusic(const char* what);
  void ApplySfxVolume();
  void OnButtonClicked();

  mt::ListenerHandle changeSceneListener_;
  mt::ListenerHandle buttonListener_;
  // The frame of the latest effect: a button whose own click played one sounds no tap over it.
  std::int64_t lastEffectFrame_ = -1;
  double lastPreviewTime_ = -1;
};

}  // namespace mergetide
