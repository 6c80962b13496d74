#pragma once

#include <string>

#include "core/Component.h"
#include "core/Vec2.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// Lays out the play scene's top bar by the device class and the measured canvas: the
/// bar's height, three square groups side by side (next piece, my score, world rank), the
/// scale of their texts and the pause button; then raises completeChangeTopUIHeight once.
class TopUIGroup : public mt::Component {
 public:
  mt::RectTransform* NextDongleGroup = nullptr;            ///< square group of the next piece (editor)
  mt::RectTransform* MyScoreGroup = nullptr;               ///< square group of the scores (editor)
  mt::RectTransform* WorldRankGroup = nullptr;             ///< group of the world rank (editor)
  mt::RectTransform* NextTextRT = nullptr;                 ///< the "next" caption (editor)
  mt::RectTransform* MyScoreTitleTextRT = nullptr;         ///< the score window's title (editor)
  mt::RectTransform* MyScoreWindowRT = nullptr;            ///< the score window (editor)
  mt::RectTransform* MyScoreGroupRT = nullptr;             ///< the score group's inner rectangle (editor)
  mt::RectTransform* CurrentScoreTextRT = nullptr;         ///< the current score (editor)
  mt::RectTransform* MaxScoreTextRT = nullptr;             ///< the best score (editor)
  mt::RectTransform* LeaderboardStatusWindowRT = nullptr;  ///< the leaderboard status window (editor)
  mt::RectTransform* WorldRankWindowRT = nullptr;          ///< the world rank window (editor)
  mt::RectTransform* WorldRankTitleTextRT = nullptr;       ///< the world rank caption (editor)
  mt::RectTransform* WorldRankTextRT = nullptr;            ///< the world rank value (editor)
  mt::RectTransform* PauseButtonRT = nullptr;              ///< the pause button (editor)
  /// What one of the tablet sizes counts in canvas units (the end panel's tablet unit).
  float tabletUnit = 1;
  /// The bar's height as a fraction of the canvas height.
  float topHeightRatio = 0;
  /// The side of the square groups, in canvas units.
  float groupSide = 0;
  /// (groupSide, groupSide).
  mt::Vec2 groupSize;

  void Start() override;
  /// Traces the bar's labels when it first shows and whenever its words change (a change of
  /// numbers alone, as the running score, is not traced).
  void LateUpdate() override;

 private:
  mt::Routine FitWhenMeasured();
  void FitTopUI();

  std::string tracedWords_;
  bool traced_ = false;
};

}  // namespace mergetide
