/*
 * Pairs label pointers with text keys and writes the current language's words into those that are
 * set.
 */
#include "localization/LanguageManager.h"

#include <utility>

#include "gui/Text.h"
#include "localization/GameTexts.h"

namespace mergetide {

void LanguageManager::Start() {
  // The pointers are read here, so a label assigned after Start keeps its old text.
  const std::pair<mt::Text*, TextKey> labels[] = {
      {startTouchText, TextKey::StartTouchText},
      {continueText, TextKey::ResumeText},
      {viewRankText, TextKey::ViewRankText},
      {returnTitleText, TextKey::BackToTitleText},
      {leaderBoardErrorText, TextKey::LeaderBoardErrorText},
      {restartText, TextKey::RestartText},
      {ReLoginLeaderboardText, TextKey::ReLoginLeaderboard},
      {myScoreTitleText, TextKey::MyScoreText},
      {worldRankTitleText, TextKey::WorldRankText},
      {leaderBoardText, TextKey::LeaderBoardText},
  };
  for (const auto& [label, key] : labels) {
    // A null label is skipped before its text is looked up.
    if (label) label->SetText(GameTexts::Get(key));
  }
}

}  // namespace mergetide
