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
  // title
  NoInternetText = 18,
  LowerVersionText = 19,
  NoAdsNoticeText = 20,
};

/// The key's name as the localization table knows it ("MyScoreText", ...).
std::string_view TextKeyName(TextKey key);

}  // namespace mergetide
