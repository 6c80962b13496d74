/*
 * Plays music on one channel and effects on a rotating pool, and keeps both volumes in step with
 * the preference store. Awake loads the volumes before Start hooks up the scene and button
 * listeners and begins the title music. Fades and the in-game play-list run as routines spread
 * over many frames. They share bgmPlayer and meet through isPlayingBgmList: a finished fade-out
 * clears it, and the play-list routine ends when it next looks.
 */
#include "sound/SoundManager.h"

#include <algorithm>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "gui/Button.h"
#include "shell/EventManager.h"
#include "store/PreferenceStore.h"

namespace mergetide {
namespace {
constexpr const char* kBgmVolumeKey = "BgmVolume";
constexpr const char* kSfxVolumeKey = "SfxVolume";

mt::PreferenceStore& Store() { return mt::Application::Current().Get<mt::PreferenceStore>(); }
}  // namespace

void SoundManager::Awake() {
  Claim(this);
  // The stored volumes, written with the defaults on the first run.
  mt::PreferenceStore& store = Store();
  if (store.HasKey(kBgmVolumeKey)) {
    bgmVolume = store.GetFloatIn(kBgmVolumeKey, 0.0f, 1.0f, bgmVolume);
  } else {
    // Without a stored value the member's default stays in force and is written out, so the key
    // exists from then on.
    store.SetFloat(kBgmVolumeKey, bgmVolume);
  }
  if (!store.HasKey(kSfxVolumeKey)) {
    store.SetFloat(kSfxVolumeKey, sfxVolume);
  } else {
    sfxVolume = store.GetFloatIn(kSfxVolumeKey, 0.0f, 1.0f, sfxVolume);
  }
  // A player who turned effects down hears them so from the first one on.
  ApplySfxVolume();
}

void SoundManager::Start() {
  if (EventManager* hub = EventManager::instance) {
    // Without an EventManager the handle stays invalid, which OnDestroy checks before removing it.
    changeSceneListener_ = hub->changeScene.AddListener([this](const std::string& name) { GameStartSound(name); });
  }
  buttonListener_ = mt::Button::anyClicked().AddListener([this](mt::Button&) { OnButtonClicked(); });
  StartTitleBgm(false);
}

void SoundManager::OnDestroy() {
  if (EventManager* hub = EventManager::instance; hub && changeSceneListener_.valid()) {
    hub->changeScene.RemoveListener(changeSceneListener_);
  }
  // The click event is static and the listener captures this, so leaving it registered would let a
  // later click call into a destroyed object.
  if (buttonListener_.valid()) mt::Button::anyClicked().RemoveListener(buttonListener_);
  Release(this);
}

void SoundManager::SfxPlay(Sfx effect) {
  if (sfxPlayer.empty()) return;
  // The cursor is a public field, so it is brought into range before use. The empty-pool check has
  // to come first, since clamp needs an upper bound of at least 0.
  sfxCursor = std::clamp(sfxCursor, 0, static_cast<int>(sfxPlayer.size()) - 1);
  mt::AudioSource& channel = *sfxPlayer[static_cast<std::size_t>(sfxCursor)];
  // A splash may have left this channel at another pitch.
  channel.SetPitch(1.0f);
  lastEffectFrame_ = mt::Time::frameCount();

  // The clip of each effect; a level-up picks one of three.
  int clipIndex = -1;
  switch (effect) {
    // The upper bound is exclusive, so this gives 0, 1 or 2.
    case Sfx::LevelUp: clipIndex = mt::Random::Range(0, 3); break;
    case Sfx::NextFruits: clipIndex = 3; break;
    case Sfx::Confirm: clipIndex = 4; break;
    case Sfx::Cancel: clipIndex = 5; break;
    case Sfx::GameStart: clipIndex = 6; break;
    case Sfx::GameEnd: clipIndex = 7; break;
    case Sfx::Splash:
      clipIndex = 8;
      channel.SetPitch(mt::Random::Range(0.8f, 1.2f));
      break;
    case Sfx::Tap: clipIndex = 9; break;
  }
  if (clipIndex >= 0 && clipIndex < static_cast<int>(sfxClip.size())) {
    channel.SetClip(sfxClip[static_cast<std::size_t>(clipIndex)]);
  }
  channel.Play();
  mt::Trace::Event("sfx_played")
      .Field("sfx", SfxName(effect))
      .Field("clip", clipIndex)
      .Field("pitch", channel.pitch())
      .Field("channel", sfxCursor)
      .Field("volume", channel.volume());

  // On to the next channel that is not sounding, looking at each at most once.
  const int count = static_cast<int>(sfxPlayer.size());
  // With four channels, a cursor at 3 tries 0, 1, 2 and then 3. If all are sounding it ends on the
  // channel just used, and the next effect takes that one over.
  for (int visited = 0; visited < count; ++visited) {
    sfxCursor = (sfxCursor + 1) % count;
    if (!sfxPlayer[static_cast<std::size_t>(sfxCursor)]->isPlaying()) break;
  }
}

void SoundManager::GameStartSound(const std::string& sceneName) {
  if (sceneName == "Main") SfxPlay(Sfx::GameStart);
}

void SoundManager::SplashSfx(mt::Water2D&, mt::Collider2D&, bool) { SfxPlay(Sfx::Splash); }

void SoundManager::StartTitleBgm(bool fade) {
  if (!bgmPlayer || bgmClip.empty()) return;
  bgmPlayer->SetClip(bgmClip[0]);
  bgmPlayer->SetLoop(true);
  if (fade) {
    // Silence has to be set before Play: FadeBgm starts from the volume of a playing channel, so
    // the fade then rises from 0.
    bgmPlayer->SetVolume(0);
    bgmPlayer->Play();
    bgmFadeIsDone = false;
    StartRoutine(FadeBgm(true));
  } else {
    bgmPlayer->SetVolume(bgmVolume);
    bgmPlayer->Play();
  }
  TraceMusic("title");
}

void SoundManager::StartBgm() {
  if (!bgmPlayer) return;
  // Set before the routine starts, because PlayBgmList ends as soon as it finds this false.
  isPlayingBgmList = true;
  // The title music leaves the channel looping, and a looping track would never stop playing,
  // which is how PlayBgmList notices that the next one is due.
  bgmPlayer->SetLoop(false);
  bgmPlayer->SetVolume(bgmVolume);

  // A random order of the five in-game tracks.
  std::vector<int> tracks = {1, 2, 3, 4, 5};
  for (int& slot : bgmPlayListNum) {
    // Draws without putting back: pick 2 from 1, 2, 3, 4, 5 takes track 3, and pick 2 from the
    // remaining 1, 2, 4, 5 takes track 4. No track can come twice.
    int pick = mt::Random::Range(0, static_cast<int>(tracks.size()));
    slot = tracks[static_cast<std::size_t>(pick)];
    tracks.erase(tracks.begin() + pick);
  }
  StartRoutine(PlayBgmList());
}

mt::Routine SoundManager::PlayBgmList() {
  auto playTrack = [this](int cursor) {
    auto track = static_cast<std::size_t>(bgmPlayListNum[static_cast<std::size_t>(cursor)]);
    if (track < bgmClip.size()) bgmPlayer->SetClip(bgmClip[track]);
    bgmPlayer->Play();
    mt::Trace::Event("music_started").Field("track", static_cast<int>(track)).Field("slot", cursor);
  };
  int bgmCursor = 0;
  playTrack(bgmCursor);
  for (;;) {
    if (!isPlayingBgmList) co_return;
    // The channel is polled once a second, so up to about a second of silence can lie between two
    // tracks.
    co_await mt::Seconds(1.0);
    // A fade-out may have ended the list during the wait: then no new track starts.
    if (!isPlayingBgmList) co_return;
    if (!bgmPlayer->isPlaying()) {
      // After slot 4 the list starts again at slot 0 in the same order; only StartBgm shuffles.
      bgmCursor = bgmCursor >= static_cast<int>(bgmPlayListNum.size()) - 1 ? 0 : bgmCursor + 1;
      playTrack(bgmCursor);
    }
  }
}

void SoundManager::BgmFade(bool commend) {
  // Cleared here as well as being set at the routine's end, so a caller that polls the flag right
  // after this call already sees the fade as running.
  bgmFadeIsDone = false;
  StartRoutine(FadeBgm(commend));
}

mt::Routine SoundManager::FadeBgm(bool commend) {
  TraceMusic(commend ? "fade_in" : "fade_out");
  const double startTime = mt::Time::time();
  // A fade starts from what the player hears now (nothing from a stopped channel), so a
  // fade-out never turns the music up and a fade-in never jumps.
  const float from = bgmPlayer && bgmPlayer->isPlaying() ? bgmPlayer->volume() : 0.0f;
  // A bgmFadeTime of 0 skips the loop, and with it the division. Fading out from 0.6 over 0.5 s,
  // the volume at 0.25 s is 0.3.
  while (mt::Time::time() < startTime + bgmFadeTime) {
    float t = std::clamp(static_cast<float>((mt::Time::time() - startTime) / bgmFadeTime), 0.0f, 1.0f);
    if (bgmPlayer) bgmPlayer->SetVolume(from + ((commend ? bgmVolume : 0.0f) - from) * t);
    co_await mt::NextFrame{};
  }
  if (commend) {
    // The loop ends without a step at t = 1, so the exact target is set here.
    if (bgmPlayer) bgmPlayer->SetVolume(bgmVolume);
  } else {
    // The flag and the stop change with no wait between them, so PlayBgmList cannot take the
    // silence for the end of a track and start the next one.
    isPlayingBgmList = false;
    if (bgmPlayer) {
      bgmPlayer->Stop();
      bgmPlayer->SetVolume(0);
    }
    TraceMusic("stopped");
  }
  co_await mt::Seconds(0.5);
  bgmFadeIsDone = true;
}

void SoundManager::ChangeBgmVolume(float percent) {
  // A percentage of 45 becomes 0.45. The new value lives in memory until SaveSoundVolume stores
  // it.
  bgmVolume = percent * 0.01f;
  if (bgmPlayer) bgmPlayer->SetVolume(bgmVolume);
}

void SoundManager::ChangeSfxVolume(float percent) {
  sfxVolume = percent * 0.01f;
  ApplySfxVolume();
}

void SoundManager::ApplySfxVolume() {
  for (mt::AudioSource* channel : sfxPlayer) channel->SetVolume(sfxVolume);
}

void SoundManager::PreviewSfxVolume() {
  const double now = mt::Time::unscaledTime();
  // A negative time means no preview has played yet. Skipped calls leave the time alone: calls at
  // 0, 0.10 and 0.16 s play the first and the third. Unscaled time keeps this working when game
  // time is slowed or stopped.
  if (lastPreviewTime_ >= 0 && now - lastPreviewTime_ < 0.15) return;
  lastPreviewTime_ = now;
  SfxPlay(Sfx::Tap);
}

// Relies on SfxPlay noting the frame of each effect. The tap played here is noted too, so a second
// click in the same frame adds no other.
void SoundManager::OnButtonClicked() {
  // Clicks are handled while input is read, before anything else of the frame sounds, so an
  // effect of this frame is the button's own (start, retry).
  if (lastEffectFrame_ == mt::Time::frameCount()) return;
  SfxPlay(Sfx::Tap);
}

void SoundManager::HoldMusic(bool hold) {
  if (!bgmPlayer) return;
  if (hold) {
    bgmPlayer->Pause();
  } else {
    bgmPlayer->UnPause();
  }
}

void SoundManager::SaveSoundVolume() {
  mt::PreferenceStore& store = Store();
  store.SetFloat(kBgmVolumeKey, bgmVolume);
  store.SetFloat(kSfxVolumeKey, sfxVolume);
}

void SoundManager::TraceMusic(const char* what) {
  mt::Trace::Event("music").Field("what", what).Field("volume", bgmPlayer ? bgmPlayer->volume() : 0.0f);
}

}  // namespace mergetide
