/*
 * Drives focus loss through Input and checks its effect on the pause state: it pauses a running
 * game, but does nothing before the start, after game over or when already paused.
 */
#include "../play/PlaySession.h"
#include "input/Input.h"

namespace mergetide::testing {
namespace {

class FocusPauseTest : public PlaySession {
 protected:
  void LoseFocus() {
    app->Get<mt::Input>().NotifyFocusLost();
    Frames(1);
  }
  bool PanelShown() const {
    return mt::GameObject::Find("Canvas")->FindChild("SafeArea")->FindChild("PauseGroup")->activeSelf();
  }
};

TEST_F(FocusPauseTest, LosingFocusPausesARunningGameAndNeverResumesAPausedOne) {
  LoseFocus();
  EXPECT_FALSE(manager->isPause) << "no game runs before the start";
  manager->GameStart();
  Seconds(2);
  LoseFocus();
  EXPECT_TRUE(manager->isPause);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(mt::Time::timeScale(), 0.0f);
  LoseFocus();
  EXPECT_TRUE(manager->isPause) << "a second loss leaves it paused";
  EXPECT_TRUE(PanelShown());
  // The counts catch what the flags can't: a resume followed by another pause would end in the
  // same state, but leave two "paused" events and one "resumed".
  EXPECT_EQ(TraceCount("paused"), 1);
  EXPECT_EQ(TraceCount("resumed"), 0);
}

TEST_F(FocusPauseTest, AGameThatIsOverIsLeftAlone) {
  manager->GameStart();
  Seconds(2);
  manager->GameOver();
  Frames(1);
  LoseFocus();
  EXPECT_FALSE(manager->isPause);
  EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace mergetide::testing
