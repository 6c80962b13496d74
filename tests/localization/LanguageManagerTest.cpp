/*
 * Loads the play scene with Korean as the current language and compares the words on its labels
 * with the expected Korean ones. The fixture picks the language ahead of the load, and the test
 * then looks labels up by their path under the Canvas. It starts a game last, because the status
 * line is read only after that.
 */
#include "localization/LanguageManager.h"

#include "../play/PlaySession.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"

namespace mergetide::testing {
namespace {

// The play scene loaded with Korean as the current language.
class LanguageManagerTest : public PlaySession {
 protected:
  // The labels take their words while the scene loads, so setting the language any later would
  // miss them.
  void BeforeLoad() override { GameTexts::SetCurrent(Language::Korean); }

  static std::string LabelOf(const char* path) {
    mt::GameObject* object = mt::GameObject::Find("Canvas")->FindPath(path);
    // A wrong path comes back as a marker string, so the failed comparison prints which path was
    // missing.
    if (!object) return "<no " + std::string(path) + ">";
    auto* text = object->GetComponent<mt::Text>();
    return text ? text->text() : "<no label>";
  }
};

TEST_F(LanguageManagerTest, ThePlaySceneLabelsTakeTheLanguageOfTheirLoad) {
  EXPECT_EQ(LabelOf("SafeArea/PauseGroup/PauseRoom/PauseBox/ResumeBtn/ResumeBtn Label"), "계속하기");
  EXPECT_EQ(LabelOf("SafeArea/PauseGroup/PauseRoom/PauseBox/PauseReturnTitleBtn/PauseReturnTitleBtn Label"),
            "타이틀로");
  EXPECT_EQ(LabelOf("SafeArea/EndGroup/EndRoom/EndContent/EndButtons/TryAginBtn/TryAginBtn Label"), "다시 시작");
  EXPECT_EQ(LabelOf("SafeArea/EndGroup/EndRoom/EndContent/EndButtons/LoginBtn/LoginBtn Label"),
            "다시 로그인해서 리더보드를 확인하세요");
  EXPECT_EQ(LabelOf("SafeArea/EndGroup/EndRoom/EndContent/EndButtons/LoginBtn/ErrorText"),
            "리더보드에 연결할 수 없습니다");
  EXPECT_EQ(LabelOf("SafeArea/StartGroup/StartButton/StartButton Label"), "시작");
  EXPECT_EQ(LabelOf("SafeArea/EndGroup/EndRoom/EndContent/ResultTextImg"), "게임 오버");

  // The status line is Korean through and through.
  manager->GameStart();
  EXPECT_EQ(manager->leaderBoardText->text(), "리더보드 : 오프라인");
}

}  // namespace
}  // namespace mergetide::testing
