#include "../play/PlaySession.h"
#include "gui/RectTransform.h"
#include "ui/PausePanel.h"

namespace mergetide::testing {
namespace {

class PausePanelTest : public PlaySession {
 protected:
  // Presses and releases the pointer on the middle of a UI object, as a tap.
  void Tap(const char* objectName) {
    mt::GameObject* target = mt::GameObject::Find(objectName);
    ASSERT_NE(target, nullptr) << objectName;
    auto corners = dynamic_cast<mt::RectTransform&>(target->transform()).GetWorldCorners();
    mt::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    input->SetPointer(middle, true);
    Frames(1);
    input->SetPointer(middle, false);
    Frames(1);
  }
};

TEST_F(PausePanelTest, ThePauseButtonStopsTimeAndTheResumeButtonStartsIt) {
  manager->GameStart();
  Seconds(2);
  mt::GameObject* panel = mt::GameObject::Find("Canvas")->FindChild("SafeArea")->FindChild("PauseGroup");
  Tap("PauseBtn");
  EXPECT_TRUE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());

  Tap("ResumeBtn");
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NE(manager->lastDongle, nullptr) << "the session goes on where it stood";
}

TEST_F(PausePanelTest, ThereIsNoPausingOnceTheGameIsOver) {
  manager->GameOver();
  Seconds(2);
  mt::GameObject::Find("Canvas")->GetComponent<PausePanel>()->Pause();
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace mergetide::testing
