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
  // options
  StartText = 16,             ///< the play scene's start button
  GameOverText = 17,          ///< the end panel's title
  PausedText = 18,            ///< the pause panel's title
  OptionsText = 19,           ///< the options window's title
  LanguageText = 20,          ///< the options window's language caption
  CloseText = 21,             ///< close buttons (options window, leaderboard view)
  CreditsGameText = 22,       ///< credits: who made the game
  CreditsLibrariesText = 23,  ///< credits: the heading of the libraries
  CreditsFontsText = 24,      ///< credits: the heading of the fonts
  PublicDomainText = 25,      ///< credits: a licence-free library's terms
};

/// The key's name as the localization table knows it ("MyScoreText", ...).
std::string_view TextKeyName(TextKey key);

}  // namespace mergetide
