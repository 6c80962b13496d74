#include "audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/AudioSynth.h"
#include "audio/MusicSequencer.h"
#include "core/Application.h"
#include "core/Log.h"

namespace mt {
namespace {

// OpenAL Soft's output-less driver, so the OpenAL path runs on machines without a sound card.
// A driver the user chose is kept.
void UseSilentOpenAlDriver() { setenv("ALSOFT_DRIVERS", "null", 0); }

// Plays a short clip and a looping stereo one on the installed system; checks that both behave.
void PlayBothClipsThrough(Application& app) {
  GameObject* object = app.scenes().persistentScene().CreateObject("speaker");
  auto* effect = object->AddComponent<AudioSource>();
  effect->SetClip(AudioSynth::ToClip("blip", AudioSynth::Render({.startHz = 880, .seconds = 0.2f})));
  effect->SetPitch(2);
  effect->SetVolume(0.5f);
  auto* music = object->AddComponent<AudioSource>();
  SequencerSong song;
  SequencerTrack track;
  track.notes = {{{60}, 1}, {{64}, 1}};
  song.tracks = {track};
  music->SetClip(MusicSequencer::Render(song));
  music->SetLoop(true);
  effect->Play();
  music->Play();
  app.RunFrames(5);
  EXPECT_TRUE(effect->isPlaying());
  app.RunFrames(2);
  EXPECT_FALSE(effect->isPlaying());
  app.RunFrames(90);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
}

TEST(AudioSystem, HeadlessRunsAreSilentAndWindowedRunsAskForOpenAl) {
  EXPECT_EQ(AudioSystem::ChooseFor(true), AudioBackendKind::Null);
  EXPECT_EQ(AudioSystem::ChooseFor(false), AudioBackendKind::OpenAL);
  Application app;
  EXPECT_STREQ(app.Get<AudioSystem>().backendName(), "null");
}

TEST(AudioSystem, OpenAlOnThisMachineWorksOrFallsBackWithAWarning) {
  UseSilentOpenAlDriver();
  Log::Clear();
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>(AudioBackendKind::OpenAL));
  if (audio.backendKind() == AudioBackendKind::Null) {
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "playing silently"));
  } else {
    EXPECT_STREQ(audio.backendName(), "OpenAL");
  }
  PlayBothClipsThrough(app);
}

TEST(AudioSystem, DeviceThatCannotOpenFallsBackToSilence) {
  UseSilentOpenAlDriver();
  Log::Clear();
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>(AudioBackendKind::OpenAL, "no such sound card"));
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::Null);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'no such sound card' could not be opened"));
  PlayBothClipsThrough(app);
}

TEST(AudioSystem, ClipsFreedWhilePlayingOnOpenAlLeaveNothingBehind) {
  UseSilentOpenAlDriver();
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>(AudioBackendKind::OpenAL));
  GameObject* object = app.scenes().persistentScene().CreateObject("speaker");
  auto* source = object->AddComponent<AudioSource>();
  for (int i = 0; i < 20; ++i) {
    // Each new clip replaces the last one, which is then held by nobody.
    source->SetClip(AudioSynth::ToClip("shot", AudioSynth::Render({.startHz = 200.0f + 10 * i, .seconds = 0.05f})));
    source->Play();
    app.RunFrames(2);
  }
  GameObject::Destroy(object);
  app.RunFrames(1);
  EXPECT_EQ(audio.sourceCount(), 0u);
}

}  // namespace
}  // namespace mt
