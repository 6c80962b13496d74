/*
 * Drives Input through a scripted source and checks what it reports frame by frame. A test changes
 * the script, runs a frame and then reads the getters, because a change on the script reaches
 * Input when the next frame runs. Held is a state that lasts, while going down and going up are
 * edges between two frames. The screen tests also read the log, where a size that can't be used
 * leaves a warning.
 */
#include "input/Input.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Log.h"
#include "input/ScriptedInput.h"

namespace mt {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Application app;
  // The order of these members matters: app has to exist before input can refer into it, and
  // script comes from input.
  Input& input = app.Get<Input>();
  ScriptedInput& script = input.UseScriptedInput();
};

TEST_F(InputTest, PointerReportsHeldWentDownAndWentUpInTheirFrames) {
  struct Step {
    bool held;
    bool expectHeld;
    bool expectDown;
    bool expectUp;
  };
  const Step steps[] = {
      {false, false, false, false},
      {true, true, true, false},   // pressed
      {true, true, false, false},  // still held
      {true, true, false, false},
      {false, false, false, true},  // let go
      {false, false, false, false},
      {true, true, true, false},  // pressed again
  };
  int frame = 0;
  for (const Step& step : steps) {
    // x moves by one each frame (100, 101, 102...), so a position left over from the frame before
    // fails even while the held state stays the same.
    script.SetPointer({100.0f + frame, 200}, step.held);
    app.RunFrame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(input.pointerHeld(), step.expectHeld);
    EXPECT_EQ(input.pointerWentDown(), step.expectDown);
    EXPECT_EQ(input.pointerWentUp(), step.expectUp);
    EXPECT_EQ(input.pointerPosition(), (Vec2{100.0f + frame, 200}));
    ++frame;
  }
}

TEST_F(InputTest, CancelGoesDownOnlyInTheFrameAfterItIsPressed) {
  app.RunFrame();
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
  script.PressButton("Cancel");
  EXPECT_FALSE(input.GetButtonDown("Cancel"));  // seen from the next frame on
  app.RunFrame();
  EXPECT_TRUE(input.GetButtonDown("Cancel"));
  EXPECT_FALSE(input.GetButtonDown("Submit"));
  app.RunFrame();
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
}

TEST_F(InputTest, AHeldButtonGoesDownOnceAndStaysHeld) {
  script.SetButtonHeld("Cancel", true);
  app.RunFrame();
  EXPECT_TRUE(input.GetButtonDown("Cancel"));
  EXPECT_TRUE(input.GetButton("Cancel"));
  app.RunFrame();
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
  EXPECT_TRUE(input.GetButton("Cancel"));
  script.SetButtonHeld("Cancel", false);
  app.RunFrame();
  EXPECT_FALSE(input.GetButton("Cancel"));
}

TEST_F(InputTest, ScreenDefaultsToThePortraitHeadlessSizeAndRefusesABadOne) {
  EXPECT_EQ(input.screenWidth(), 540);
  EXPECT_EQ(input.screenHeight(), 1200);
  script.SetScreenSize(1080, 2400);
  script.SetSafeArea({0, 0, 1080, 2300});
  app.RunFrame();
  EXPECT_EQ(input.screenWidth(), 1080);
  EXPECT_EQ(input.safeArea(), (Rect{0, 0, 1080, 2300}));

  // Emptied so that the warning found below must come from the size set next. 0 x 100 is refused
  // as a whole: the height stays 2400 and doesn't become 100.
  Log::Clear();
  script.SetScreenSize(0, 100);
  app.RunFrame();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "screen size must be positive"));
  EXPECT_EQ(input.screenWidth(), 1080);
  EXPECT_EQ(input.screenHeight(), 2400);
}

class BrokenSource : public InputSource {
 public:
  void Read(InputFrame& frame) override {
    frame.screenWidth = -1;
    // Set beside the bad width to show that the rest of the frame still gets through.
    frame.pointerHeld = true;
  }
};

TEST_F(InputTest, ASourceReportingNoScreenKeepsTheLastGoodSize) {
  input.SetSource(std::make_unique<BrokenSource>());
  Log::Clear();
  app.RunFrame();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "previous size was kept"));
  EXPECT_EQ(input.screenWidth(), 540);
  EXPECT_TRUE(input.pointerHeld());
}

}  // namespace
}  // namespace mt
