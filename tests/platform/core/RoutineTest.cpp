/*
 * Drives routines through a real Application and checks in which frame each one resumes, and what
 * ends it early. The fixture builds a scene with one Runner and spends frame 1 activating it, so a
 * routine started by a test first runs in frame 1 and resumes from frame 2 on. Runner's routines
 * append to its steps, and the tests compare that list with exact frame numbers. Expected frames
 * therefore depend on the 60 frames a second and on SetUp running exactly one frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"

namespace mt {
namespace {

/// A component whose routines write the frames they ran in into `steps`.
class Runner : public Component {
 public:
  std::vector<std::string> steps;
  // A marker in the same list as the routines' entries, which makes their order within a frame
  // visible.
  void LateUpdate() override { steps.push_back("LateUpdate"); }

  Routine EveryFrame(int times) {
    for (int i = 0; i < times; ++i) {
      steps.push_back("frame " + std::to_string(Time::frameCount()));
      co_await NextFrame{};
    }
  }
  Routine WaitScaled(double seconds) {
    co_await Seconds(seconds);
    steps.push_back("scaled done at " + std::to_string(Time::frameCount()));
  }
  Routine WaitReal(double seconds) {
    co_await RealSeconds(seconds);
    steps.push_back("real done at " + std::to_string(Time::frameCount()));
  }
  // The routine keeps a reference, so the caller's flag must outlive the wait. A copy would never
  // see the change.
  Routine WaitFlag(const bool& flag) {
    co_await Until([&flag] { return flag; });
    steps.push_back("flag seen at " + std::to_string(Time::frameCount()));
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame{};
    steps.push_back("end of frame");
  }
  Routine Inner() {
    steps.push_back("inner start");
    co_await NextFrame{};
    steps.push_back("inner end");
  }
  Routine Outer() {
    steps.push_back("outer start");
    // Inner begins at once, within the same step, and Outer stays suspended until it has ended.
    co_await Inner();
    steps.push_back("outer end");
  }
  Routine Throws() {
    // Waiting first makes the exception surface while a frame resumes the routine, not inside
    // StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("broken wave");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is set when the scene is built, and the scene's object owns the component, so it
    // must not be used after that object is destroyed.
    app.scenes().Register("Test", [this](Scene& s) { runner = s.CreateObject("runner")->AddComponent<Runner>(); });
    app.scenes().LoadScene("Test");
    app.RunFrame();  // frame 1 activates the scene
  }
  // The steps without the LateUpdate markers, for tests that care about the routines alone.
  std::vector<std::string> RoutineSteps() const {
    std::vector<std::string> out;
    for (const auto& s : runner->steps)
      if (s != "LateUpdate") out.push_back(s);
    return out;
  }

  Application app;  // 60 frames a second
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, NextFrameResumesOnceAFrame) {
  // StartRoutine runs the body up to its first wait, hence an entry for frame 1 before another
  // frame has run.
  runner->StartRoutine(runner->EveryFrame(3));
  app.RunFrames(5);
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroAndRealWaitDoesNot) {
  runner->StartRoutine(runner->WaitScaled(0.5));
  runner->StartRoutine(runner->WaitReal(0.5));
  Time::SetTimeScale(0);
  // Frames 2 to 61 run with game time frozen. The real wait of 0.5 s is 30 frames, so it ends in
  // frame 1 + 30 = 31.
  app.RunFrames(60);
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"real done at 31"}));
  Time::SetTimeScale(1);
  // Game time moves again from frame 62, and the scaled wait still needs its full 30 frames: 61 +
  // 30 = 91.
  app.RunFrames(40);
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"real done at 31", "scaled done at 91"}));
}

TEST_F(RoutineTest, UntilIsCheckedEveryFrame) {
  bool flag = false;
  runner->StartRoutine(runner->WaitFlag(flag));
  // Frames 2 to 4 pass with the flag down, so the wait ends in frame 5, the first to run after it
  // is raised.
  app.RunFrames(3);
  EXPECT_TRUE(RoutineSteps().empty());
  flag = true;
  app.RunFrame();
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"flag seen at 5"}));
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
  // Drops what SetUp's frame recorded, so the list compared covers a single frame.
  runner->steps.clear();
  runner->StartRoutine(runner->AtEndOfFrame());
  app.RunFrame();
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  runner->StartRoutine(runner->Outer());
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"outer start", "inner start"}));
  app.RunFrame();
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_EQ(app.routines().Count(), 0u) << "finished routines are freed";
}

struct StopCase {
  const char* name;
  std::function<void(Runner&, RoutineHandle)> stop;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// Adds a parameter to the plain fixture, so SetUp and the runner are shared with the tests above.
class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StoppedRoutineNeverResumes) {
  RoutineHandle handle = runner->StartRoutine(runner->EveryFrame(100));
  // Frames 2 and 3 run before the stop; with the entry from frame 1 that makes the three expected
  // steps.
  app.RunFrames(2);
  GetParam().stop(*runner, handle);
  app.RunFrames(3);
  // Switching everything back on must not revive the routine.
  for (const auto& root : app.scenes().activeScene()->roots()) root->SetActive(true);
  runner->gameObject().SetActive(true);
  app.RunFrames(3);
  EXPECT_EQ(RoutineSteps(), (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
  EXPECT_FALSE(app.routines().IsRunning(handle));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStopTest,
    ::testing::Values(StopCase{"ByHandle", [](Runner& r, RoutineHandle h) { r.StopRoutine(h); }},
                      StopCase{"ByStopAll", [](Runner& r, RoutineHandle) { r.StopAllRoutines(); }},
                      StopCase{"ByDeactivation", [](Runner& r, RoutineHandle) { r.gameObject().SetActive(false); }},
                      StopCase{"ByDeactivatingAParent",
                               [](Runner& r, RoutineHandle) {
                                 // The runner's own active flag stays on here; becoming inactive
                                 // through its parent must stop the routine just the same.
                                 GameObject* holder = r.gameObject().scene().CreateObject("holder");
                                 r.gameObject().SetParent(holder);
                                 holder->SetActive(false);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DestroyingTheObjectStopsAndFreesItsRoutines) {
  runner->StartRoutine(runner->EveryFrame(100));
  // This wait would last 600 frames, so a count of zero after two shows it was freed, not
  // finished.
  runner->StartRoutine(runner->WaitScaled(10));
  GameObject::Destroy(&runner->gameObject());
  app.RunFrames(2);
  EXPECT_EQ(app.routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  Log::Clear();
  runner->gameObject().SetActive(false);
  RoutineHandle handle = runner->StartRoutine(runner->EveryFrame(3));
  EXPECT_FALSE(handle.valid());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "inactive"));
  // EveryFrame records a step before its first wait, so an empty list shows that creating a
  // routine does not run its body.
  EXPECT_TRUE(RoutineSteps().empty());
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelayInGameTime) {
  int calls = 0;
  runner->Invoke([&] { ++calls; }, 1.5);
  // 89 frames are 1.483 s, just short of the delay.
  app.RunFrames(89);
  EXPECT_EQ(calls, 0);
  app.RunFrame();
  EXPECT_EQ(calls, 1) << "1.5 s at 60 frames a second is 90 frames";
  // The further frames show that the call is made once and does not repeat.
  app.RunFrames(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndStopped) {
  Log::SetEcho(false);
  Log::Clear();
  runner->StartRoutine(runner->Throws());
  app.RunFrames(2);
  // Restored here so that the setting does not carry over into later tests.
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken wave"));
  EXPECT_EQ(app.routines().Count(), 0u);
}

}  // namespace
}  // namespace mt
