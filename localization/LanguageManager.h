#pragma once

#include "core/Component.h"

namespace mt {
class Text;
}

namespace mergetide {

/// Fills a scene's fixed labels with the words of the language current when the scene
/// starts, once, on its first frame. It does not follow later language changes: its labels
/// take a new language at the next scene load. Every label is optional (editor).
class LanguageManager : public mt::Component {
 public:
  mt::Text* startTouchText = nullptr;          ///< touch-to-start label
  mt::Text* continueText = nullptr;            ///< resume button's label
  mt::Text* viewRankText = nullptr;            ///< view-ranking button's label
  mt::Text* returnTitleText = nullptr;         ///< back-to-title button's label
  mt::Text* leaderBoardErrorText = nullptr;    ///< leaderboard-unavailable message
  mt::Text* restartText = nullptr;             ///< restart button's label
  mt::Text* ReLoginLeaderboardText = nullptr;  ///< re-login prompt
  mt::Text* myScoreTitleText = nullptr;        ///< my-score title label
  mt::Text* worldRankTitleText = nullptr;      ///< world-rank title label
  mt::Text* leaderBoardText = nullptr;         ///< leaderboard label

  void Start() override;
};

}  // namespace mergetide
