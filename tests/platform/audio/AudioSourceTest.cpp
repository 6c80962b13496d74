/*
 * Tests how an audio source keeps time, reacts to its controls and talks to the backend that makes
 * the sound. The fixture gives each test an application and a source holding a half-second clip,
 * so at 60 frames a second and pitch 1 the clip lasts 30 frames. Tests advance time with RunFrames
 * and check one frame or so to either side of the expected end. Those about the backend first
 * install an audio system around a recording backend, then compare its log with the calls they
 * expect.
 */
#include "audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSynth.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {
namespace {

// A backend that writes down what the engine asked of it.
class RecordingBackend : public AudioBackend {
 public:
  // Kept apart from the backend and shared with the test, so the log can still be read after the
  // audio system has destroyed the backend.
  struct Calls {
    std::vector<std::string> log;
    // Gain and pitch start at -1, a value that none of the tests sets, so a parameter that never
    // arrived stands out.
    float gain = -1;
    float pitch = -1;
    std::map<std::string, double> offsetOf;  // each clip's last play, from where in it (seconds)
  };
  explicit RecordingBackend(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  const char* name() const override { return "recording"; }
  // Counts up before returning, so the first voice is 1 and 0 is never handed out.
  AudioVoiceId CreateVoice() override { return ++last_; }
  void DestroyVoice(AudioVoiceId) override { calls_->log.push_back("destroy"); }
  void Play(AudioVoiceId, const std::shared_ptr<AudioClip>& clip, bool, double offsetSeconds) override {
    calls_->log.push_back("play " + clip->name());
    calls_->offsetOf[clip->name()] = offsetSeconds;
  }
  void Stop(AudioVoiceId) override { calls_->log.push_back("stop"); }
  void Pause(AudioVoiceId) override { calls_->log.push_back("pause"); }
  void Resume(AudioVoiceId) override { calls_->log.push_back("resume"); }
  // Parameters are stored but not logged: the exact log comparisons would otherwise depend on how
  // often the engine sends them.
  void SetParameters(AudioVoiceId, float gain, float pitch, bool) override {
    calls_->gain = gain;
    calls_->pitch = pitch;
  }

 private:
  std::shared_ptr<Calls> calls_;
  AudioVoiceId last_ = 0;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    Log::Clear();
    object = app.scenes().persistentScene().CreateObject("speaker");
    source = object->AddComponent<AudioSource>();
    source->SetClip(AudioSynth::ToClip("half", AudioSynth::Render({.seconds = 0.5f})));
  }

  Application app;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

// One run of the half-second clip. At pitch 2 it lasts 0.5 / 2 = 0.25 s, or 15 frames, so it must
// still play after 14 and be over after 16. The margin of a frame keeps rounding in the summed
// frame times from deciding the result.
struct PlaybackCase {
  float pitch;
  bool loop;
  int framesStillPlaying;  // at 60 frames a second
  int framesStopped;       // -1: never stops
};

TEST_F(AudioSourceTest, HalfSecondClipEndsAfterItsLengthOverPitch) {
  const PlaybackCase cases[] = {
      {1.0f, false, 29, 31},
      {2.0f, false, 14, 16},
      {0.5f, false, 59, 61},
      {2.0f, true, 14, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " looping" : ""));
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    source->Play();
    app.RunFrames(c.framesStillPlaying);
    EXPECT_TRUE(source->isPlaying());
    if (c.framesStopped < 0) {
      // 200 frames at pitch 2 are many rounds of the clip; the position must wrap and stay below
      // its length.
      app.RunFrames(200);
      EXPECT_TRUE(source->isPlaying());
      EXPECT_LT(source->time(), 0.5);
    } else {
      app.RunFrames(c.framesStopped - c.framesStillPlaying);
      EXPECT_FALSE(source->isPlaying());
    }
    // Puts the source back to the start, since the next case reuses it.
    source->Stop();
  }
}

TEST_F(AudioSourceTest, PlaybackRunsOnWhileTheGameIsPaused) {
  // The time scale is global and not part of the application, so the test sets it back to 1 at its
  // end.
  Time::SetTimeScale(0);
  source->Play();
  app.RunFrames(31);
  EXPECT_FALSE(source->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, StopStopsAndRewinds) {
  source->SetLoop(true);
  source->Play();
  app.RunFrames(10);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  // These frames show that a stopped source no longer advances, even with looping still on.
  app.RunFrames(10);
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  source->Play();
  app.RunFrames(12);
  source->Pause();
  const double held = source->time();
  // Twice the clip's length: if the pause let time run on, the clip would be over by now.
  app.RunFrames(60);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_EQ(source->time(), held);
  source->UnPause();
  // 12 frames before the pause and 12 after make 24 of 30, so it still plays; 7 more make 31 and
  // end it.
  app.RunFrames(12);
  EXPECT_TRUE(source->isPlaying());
  app.RunFrames(7);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClipStartedInsideAFrameBeginsAtItsEnd) {
  // Play during frame 1's update: the frame itself does not count towards the clip.
  struct Starter : Component {
    AudioSource* target = nullptr;
    void Update() override {
      if (Time::frameCount() == 1) target->Play();
    }
  };
  object->AddComponent<Starter>()->target = source;
  // Frame 1 starts the clip and leaves it at 0; the next frame is the first to move it, by 1/60 s.
  app.RunFrames(1);
  EXPECT_EQ(source->time(), 0);
  app.RunFrames(1);
  EXPECT_NEAR(source->time(), 1.0 / 60.0, 1e-6);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndBadPitchRefused) {
  source->SetVolume(1.7f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(-0.2f);
  EXPECT_EQ(source->volume(), 0.0f);
  source->SetVolume(0.35f);
  EXPECT_FLOAT_EQ(source->volume(), 0.35f);
  source->SetPitch(1.2f);
  // Each refused value leaves the last good pitch in place, whereas volume is pulled into the
  // range 0 to 1.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    source->SetPitch(bad);
    EXPECT_FLOAT_EQ(source->pitch(), 1.2f);
  }
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "pitch"));
}

TEST_F(AudioSourceTest, PlayWithoutClipOrOnDisabledSourceWarnsAndPlaysNothing) {
  // A second source on the same object, which has no clip because only the fixture's source was
  // given one.
  auto* silent = object->AddComponent<AudioSource>();
  silent->Play();
  EXPECT_FALSE(silent->isPlaying());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "without a clip"));

  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "disabled audio source"));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSound) {
  source->SetLoop(true);
  source->Play();
  app.RunFrames(3);
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Activating the object again does not bring the sound back, even for a looping source; it takes
  // a new Play.
  object->SetActive(true);
  app.RunFrames(3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, BackendSeesParametersPlayAndTheEndOfTheClip) {
  // The backend outlives this test body (it goes with the application).
  auto shared = std::make_shared<RecordingBackend::Calls>();
  auto& calls = *shared;
  app.Install(std::make_unique<AudioSystem>(std::make_unique<RecordingBackend>(shared)));
  source->SetVolume(0.4f);
  source->Play();
  EXPECT_FLOAT_EQ(calls.gain, 0.4f);
  source->SetPitch(2);
  EXPECT_FLOAT_EQ(calls.pitch, 2.0f);
  // At pitch 2 the clip ends after 15 frames, so 16 take it past its end.
  app.RunFrames(16);
  EXPECT_FALSE(source->isPlaying());
  // The test never calls Stop, so the "stop" here comes from the clip running out.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"play half", "stop"}));
}

// The source was playing on the system that is replaced, and must then play and end normally on
// the new one, which counts it once.
TEST_F(AudioSourceTest, ReplacedAudioSystemLeavesNoDanglingSource) {
  source->Play();
  app.Install(std::make_unique<AudioSystem>());
  app.RunFrames(2);
  source->Play();
  app.RunFrames(31);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(app.Get<AudioSystem>().sourceCount(), 1u);
}

// A sound device that opened late takes over: the old backend gives up every voice, the new
// one picks up the playing source where it is and the paused one held, and nothing else.
TEST_F(AudioSourceTest, ADeviceTakingOverGoesOnWhereEachSourceIs) {
  auto before = std::make_shared<RecordingBackend::Calls>();
  auto after = std::make_shared<RecordingBackend::Calls>();
  app.Install(std::make_unique<AudioSystem>(std::make_unique<RecordingBackend>(before)));
  auto* held = object->AddComponent<AudioSource>();
  held->SetClip(AudioSynth::ToClip("held", AudioSynth::Render({.seconds = 0.5f})));
  auto* silent = object->AddComponent<AudioSource>();
  silent->SetClip(AudioSynth::ToClip("unplayed", AudioSynth::Render({.seconds = 0.5f})));
  source->SetLoop(true);
  source->SetVolume(0.3f);
  source->Play();
  held->Play();
  // Both sources run 12 frames (0.2 s); after the pause only the looping one goes on, to 15 frames
  // or 0.25 s. The two positions differ, so a mix-up between them would show.
  app.RunFrames(12);
  held->Pause();
  app.RunFrames(3);
  const double position = source->time(), heldAt = held->time();
  ASSERT_GT(position, 0.2);

  AudioSystem opened(std::make_unique<RecordingBackend>(after));
  app.Get<AudioSystem>().TakeBackendOf(opened);
  // Two voices are destroyed for three sources: the one that never played had none to give up.
  EXPECT_EQ(before->log, (std::vector<std::string>{"play half", "play held", "pause", "destroy", "destroy"}));
  // The sources in the system's order; the held one is paused right after it starts.
  std::vector<std::string> started = after->log;
  // The order of the two sources is not fixed, so the pause is dropped and the rest sorted before
  // comparing.
  std::erase(started, "pause");
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"play half", "play held"}));
  auto heldPlay = std::find(after->log.begin(), after->log.end(), "play held");
  ASSERT_NE(heldPlay, after->log.end());
  ASSERT_NE(heldPlay + 1, after->log.end());
  EXPECT_EQ(*(heldPlay + 1), "pause");
  EXPECT_DOUBLE_EQ(after->offsetOf["half"], position);
  EXPECT_DOUBLE_EQ(after->offsetOf["held"], heldAt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(held->isPaused());
  EXPECT_EQ(std::string(app.Get<AudioSystem>().backendName()), "recording");
  // The sources stay with their system, now on the new backend.
  held->UnPause();
  // The held clip has 0.3 s left, about 18 frames, so 60 are plenty. The other source loops and
  // sends no stop, which makes this one the last entry.
  app.RunFrames(60);
  EXPECT_EQ(after->log.back(), "stop") << "the held clip ran out on the new backend";
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace mt
