/*
 * Runs an Application for set numbers of frames and checks how Time and the fixed steps advance
 * with it. The fixture loads a scene with one StepCounter and runs a frame, after which the tests
 * compare values before and after further frames.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Time.h"

namespace mt {
namespace {

/// Counts fixed steps and remembers the delta time seen inside them.
class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = Time::deltaTime();
  }
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes().Register("Test", [this](Scene& s) { counter = s.CreateObject("c")->AddComponent<StepCounter>(); });
    app.scenes().LoadScene("Test");
    app.RunFrame();
  }
  Application app;
  // Null until the scene builder has run, so a test may use it only after SetUp.
  StepCounter* counter = nullptr;
};

TEST_F(ClockTest, OneSecondHoldsFiftyFixedStepsOfTwentyMilliseconds) {
  // SetUp has already run a frame, so steps are measured as a difference.
  int before = counter->fixedSteps;
  app.RunSeconds(1.0);
  EXPECT_EQ(counter->fixedSteps - before, 50);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f) << "outside the fixed step, delta is the frame's";
}

TEST_F(ClockTest, TimeScaleZeroStopsScaledTimeAndPhysicsButNotRealTime) {
  double scaledBefore = Time::time();
  double realBefore = Time::unscaledTime();
  int stepsBefore = counter->fixedSteps;
  Time::SetTimeScale(0);
  app.RunFrames(30);
  EXPECT_DOUBLE_EQ(Time::time(), scaledBefore);
  // 30 frames of 1/60 s make 0.5 s of real time.
  EXPECT_NEAR(Time::unscaledTime() - realBefore, 0.5, 1e-9);
  EXPECT_EQ(counter->fixedSteps, stepsBefore);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(ClockTest, ALongStallIsNotReplayedInFull) {
  int before = counter->fixedSteps;
  app.RunFrame(5.0);  // the machine hung for five seconds
  // A third of a second holds 16.7 steps of 0.02 s; time left over from earlier frames can
  // complete a 17th.
  EXPECT_LE(counter->fixedSteps - before, 17) << "at most a third of a second is caught up";
  EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0, 1e-6);
}

TEST_F(ClockTest, FramesAreCounted) {
  std::int64_t before = Time::frameCount();
  app.RunFrames(7);
  EXPECT_EQ(Time::frameCount(), before + 7);
}

}  // namespace
}  // namespace mt
