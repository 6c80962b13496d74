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
  // playfeel
  NewBestText = 16,
  ChainText = 17,
  // web: the leaderboard pages mergetide-server shows to browsers
  WebAllTimeText = 18,
  WebWeekText = 19,
  WebDayText = 20,
  WebRankText = 21,
  WebPlayerText = 22,
  WebScoreText = 23,
  WebSearchText = 24,
  WebSearchButtonText = 25,
  WebNoMatchText = 26,
  WebEmptyText = 27,
  WebNextText = 28,
  WebPreviousText = 29,
  WebBestText = 30,
  WebBestMadeText = 31,
  WebNotRankedText = 32,
  WebNotFoundText = 33,
  WebLanguageText = 34,
};

/// The key's name as the localization table knows it ("MyScoreText", ...).
std::string_view TextKeyName(TextKey key);

}  // namespace mergetide
