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
  // options
  StartText = 18,             ///< the play scene's start button
  GameOverText = 19,          ///< the end panel's title
  PausedText = 20,            ///< the pause panel's title
  OptionsText = 21,           ///< the options window's title
  LanguageText = 22,          ///< the options window's language caption
  CloseText = 23,             ///< close buttons (options window, leaderboard view)
  CreditsGameText = 24,       ///< credits: who made the game
  CreditsLibrariesText = 25,  ///< credits: the heading of the libraries
  CreditsFontsText = 26,      ///< credits: the heading of the fonts
  PublicDomainText = 27,      ///< credits: a licence-free library's terms
  // web: the leaderboard pages mergetide-server shows to browsers
  WebAllTimeText = 28,
  WebWeekText = 29,
  WebDayText = 30,
  WebRankText = 31,
  WebPlayerText = 32,
  WebScoreText = 33,
  WebSearchText = 34,
  WebSearchButtonText = 35,
  WebNoMatchText = 36,
  WebEmptyText = 37,
  WebNextText = 38,
  WebPreviousText = 39,
  WebBestText = 40,
  WebBestMadeText = 41,
  WebNotRankedText = 42,
  WebNotFoundText = 43,
  // lbclient: the leaderboard view and the online labels
  LeaderboardAllTimeText = 44,
  LeaderboardWeekText = 45,
  LeaderboardTodayText = 46,
  LeaderboardLoadingText = 47,
  LeaderboardEmptyText = 48,
  LeaderboardMyRankText = 49,
  LeaderboardNoRankText = 50,
  LeaderboardNameText = 51,
  LeaderboardRenameText = 52,
  LeaderboardRenameFailedText = 53,
  // title
  NoInternetText = 54,        ///< the start refused: no connection
  LowerVersionText = 55,      ///< the start refused: an update is needed
  NoAdsNoticeText = 56,       ///< the title's advert button: no adverts in this version
  // watch: verified scores and watching replays from the leaderboard view
  LeaderboardCheckingText = 57,  ///< the player's best while the server checks its game
  LeaderboardWatchText = 58,     ///< a board row's button that plays its game
  ReplayUnavailableText = 59,    ///< toast: a replay could not be downloaded or is damaged
  ReplayOtherVersionText = 60,   ///< toast: a replay of another version of the game
  // top bar
  NextDongleText = 61,  ///< the caption over the next piece's preview
  // screens in every language
  BestText = 62,                ///< the top bar's best score, before " : N"
  OnlineText = 63,              ///< the leaderboard status: signed in
  OfflineText = 64,             ///< the leaderboard status and the world rank: not signed in
  ReplayBadgeText = 65,         ///< the badge over a watched game, before the player's name
  LeaderboardRenamedText = 66,  ///< the leaderboard view: the new name was taken
  // web: the board's link to the browser game
  WebPlayText = 67,
};

/// The key's name as the localization table knows it ("MyScoreText", ...).
std::string_view TextKeyName(TextKey key);

}  // namespace mergetide
