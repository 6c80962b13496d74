#pragma once

#include <string_view>

namespace mergetide {

/// One translated text of the game.
enum class TextKey {
  StartTouchText = 0,
  BgmVolumeText = 1,
  SfxVolumeText = 2,
  ViewRankText = 3,
  CreditText = 4,
  VibrationText = 5,
  BackText = 6,
  WorldRankText = 7,
  MyScoreText = 8,
  ResumeText = 9,
  BackToTitleText = 10,
  MyBestScoreText = 11,
  RestartText = 12,
  LeaderBoardText = 13,
  LeaderBoardErrorText = 14,
  ReLoginLeaderboard = 15,
  // web: the leaderboard pages mergetide-server shows to browsers
  WebAllTimeText = 16,
  WebWeekText = 17,
  WebDayText = 18,
  WebRankText = 19,
  WebPlayerText = 20,
  WebScoreText = 21,
  WebSearchText = 22,
  WebSearchButtonText = 23,
  WebNoMatchText = 24,
  WebEmptyText = 25,
  WebNextText = 26,
  WebPreviousText = 27,
  WebBestText = 28,
  WebBestMadeText = 29,
  WebNotRankedText = 30,
  WebNotFoundText = 31,
  WebLanguageText = 32,
};

/// The key's name as the localization table knows it ("MyScoreText", ...).
std::string_view TextKeyName(TextKey key);

}  // namespace mergetide
