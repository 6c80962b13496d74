#include "audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/AudioSynth.h"
#include "audio/MusicSequencer.h"
#include "audio/OpenAlAudioBackend.h"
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

// A lazy clip of `seconds` whose making is counted and, until `gate` opens, held up (for at
// most ten seconds, so a fault fails the test rather than hanging it).
std::shared_ptr<AudioClip> GatedClip(float seconds, std::atomic<int>& made, std::shared_future<void> gate,
                                     std::atomic<bool>* onGameThread = nullptr) {
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  const std::thread::id game = std::this_thread::get_id();
  return AudioClip::CreateLazy("gated", 1, 1000, frames, [=, &made] {
    if (onGameThread && std::this_thread::get_id() == game) *onGameThread = true;
    gate.wait_for(std::chrono::seconds(10));
    ++made;
    return std::vector<float>(frames, 0.5f);
  });
}

// A headless run asks for sounds like any other and times them by their known length, but
// no sample of them is ever made.
TEST(AudioSystem, ASilentRunTimesLazyClipsByTheirLengthWithoutMakingThem) {
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>());
  std::atomic<int> made{0};
  std::promise<void> open;
  auto clip = GatedClip(0.5f, made, open.get_future().share());
  audio.Prepare({clip});
  GameObject* object = app.scenes().persistentScene().CreateObject("speaker");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  app.RunFrames(29);  // just short of half a second at 60 frames a second
  EXPECT_TRUE(source->isPlaying());
  app.RunFrames(3);
  EXPECT_FALSE(source->isPlaying());
  open.set_value();
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip->ready());
}

// A window's first frame starts the title music while it is still being made: the game thread
// goes on at once, and the device starts the clip once its making ends.
TEST(AudioSystem, AClipPlayedBeforeItIsMadeStartsOnTheDeviceOnceReadyWithoutHoldingTheGame) {
  UseSilentOpenAlDriver();
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>(AudioBackendKind::OpenAL));
  auto* device = dynamic_cast<OpenAlAudioBackend*>(&audio.backend());
  if (!device) GTEST_SKIP() << "no OpenAL device on this machine";
  std::atomic<int> made{0};
  std::atomic<bool> madeOnGameThread{false};
  std::promise<void> open;
  auto clip = GatedClip(2.0f, made, open.get_future().share(), &madeOnGameThread);
  GameObject* object = app.scenes().persistentScene().CreateObject("speaker");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();  // would wait ten seconds here if it made the clip itself
  app.RunFrames(3);
  EXPECT_EQ(device->waitingVoices(), 1u);
  EXPECT_TRUE(source->isPlaying());

  open.set_value();
  audio.FinishPreparing();
  app.RunFrames(1);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(madeOnGameThread);
  EXPECT_EQ(device->waitingVoices(), 0u);
  EXPECT_TRUE(source->isPlaying());
}

// A window's sound device opens after the first frame: what the silent system was asked to
// make ahead (each clip once, however often asked) is made once the device takes over, and
// nothing before.
TEST(AudioSystem, ClipsAskedForWhileSilentAreMadeOnceADeviceTakesOver) {
  UseSilentOpenAlDriver();
  Application app;
  auto& audio = app.Install(std::make_unique<AudioSystem>());
  std::atomic<int> made{0};
  std::promise<void> open;
  open.set_value();
  const std::shared_future<void> gate = open.get_future().share();
  auto first = GatedClip(0.2f, made, gate);
  auto second = GatedClip(0.2f, made, gate);
  audio.Prepare({first, second});
  audio.Prepare({first}, true);
  app.RunFrames(2);
  EXPECT_EQ(made, 0) << "nothing is made for the silent backend";

  AudioSystem opened(AudioBackendKind::OpenAL);
  if (opened.backendKind() != AudioBackendKind::OpenAL) GTEST_SKIP() << "no OpenAL device on this machine";
  audio.TakeBackendOf(opened);
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::OpenAL);
  EXPECT_EQ(opened.backendKind(), AudioBackendKind::Null);
  audio.FinishPreparing();
  EXPECT_EQ(made, 2) << "each clip made once";
  EXPECT_TRUE(first->ready());
  EXPECT_TRUE(second->ready());
}

}  // namespace
}  // namespace mt
