/*
 * Maps a TextKey to the string under which its translation is looked up. GameTexts::Get passes
 * that string to the text store, so the name, not the enumerator's number, links code and table.
 * Each string repeats its enumerator letter for letter; renaming one means changing the
 * enumerator, the string here and the table's entry together. The returned views point at string
 * literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "localization/TextKey.h"

namespace mergetide {

std::string_view TextKeyName(TextKey key) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // key added to the enum without a name here.
  switch (key) {
    case TextKey::StartTouchText: return "StartTouchText";
    case TextKey::BgmVolumeText: return "BgmVolumeText";
    case TextKey::SfxVolumeText: return "SfxVolumeText";
    case TextKey::ViewRankText: return "ViewRankText";
    case TextKey::CreditText: return "CreditText";
    case TextKey::VibrationText: return "VibrationText";
    case TextKey::BackText: return "BackText";
    case TextKey::WorldRankText: return "WorldRankText";
    case TextKey::MyScoreText: return "MyScoreText";
    case TextKey::ResumeText: return "ResumeText";
    case TextKey::BackToTitleText: return "BackToTitleText";
    case TextKey::MyBestScoreText: return "MyBestScoreText";
    case TextKey::RestartText: return "RestartText";
    // Capital B here and in the error key below, but a small b in the group that starts with
    // LeaderboardAllTimeText; copy the spelling exactly when adding a table entry.
    case TextKey::LeaderBoardText: return "LeaderBoardText";
    case TextKey::LeaderBoardErrorText: return "LeaderBoardErrorText";
    // The one name without the Text ending; adding it here alone would ask the store for a
    // different key.
    case TextKey::ReLoginLeaderboard: return "ReLoginLeaderboard";
    // playfeel
    case TextKey::NewBestText: return "NewBestText";
    case TextKey::ChainText: return "ChainText";
    // options
    case TextKey::StartText: return "StartText";
    case TextKey::GameOverText: return "GameOverText";
    case TextKey::PausedText: return "PausedText";
    case TextKey::OptionsText: return "OptionsText";
    case TextKey::LanguageText: return "LanguageText";
    case TextKey::CloseText: return "CloseText";
    case TextKey::CreditsGameText: return "CreditsGameText";
    case TextKey::CreditsLibrariesText: return "CreditsLibrariesText";
    case TextKey::CreditsFontsText: return "CreditsFontsText";
    case TextKey::PublicDomainText: return "PublicDomainText";
    // web
    case TextKey::WebAllTimeText: return "WebAllTimeText";
    case TextKey::WebWeekText: return "WebWeekText";
    case TextKey::WebDayText: return "WebDayText";
    case TextKey::WebRankText: return "WebRankText";
    case TextKey::WebPlayerText: return "WebPlayerText";
    case TextKey::WebScoreText: return "WebScoreText";
    case TextKey::WebSearchText: return "WebSearchText";
    case TextKey::WebSearchButtonText: return "WebSearchButtonText";
    case TextKey::WebNoMatchText: return "WebNoMatchText";
    case TextKey::WebEmptyText: return "WebEmptyText";
    case TextKey::WebNextText: return "WebNextText";
    case TextKey::WebPreviousText: return "WebPreviousText";
    case TextKey::WebBestText: return "WebBestText";
    case TextKey::WebBestMadeText: return "WebBestMadeText";
    case TextKey::WebNotRankedText: return "WebNotRankedText";
    case TextKey::WebNotFoundText: return "WebNotFoundText";
    // lbclient
    case TextKey::LeaderboardAllTimeText: return "LeaderboardAllTimeText";
    case TextKey::LeaderboardWeekText: return "LeaderboardWeekText";
    // Today here, where the web pages' key says Day: the two groups are separate entries, so
    // changing one wording leaves the other as it was.
    case TextKey::LeaderboardTodayText: return "LeaderboardTodayText";
    case TextKey::LeaderboardLoadingText: return "LeaderboardLoadingText";
    case TextKey::LeaderboardEmptyText: return "LeaderboardEmptyText";
    case TextKey::LeaderboardMyRankText: return "LeaderboardMyRankText";
    case TextKey::LeaderboardNoRankText: return "LeaderboardNoRankText";
    case TextKey::LeaderboardNameText: return "LeaderboardNameText";
    case TextKey::LeaderboardRenameText: return "LeaderboardRenameText";
    case TextKey::LeaderboardRenameFailedText: return "LeaderboardRenameFailedText";
    // title
    case TextKey::NoInternetText: return "NoInternetText";
    case TextKey::LowerVersionText: return "LowerVersionText";
    case TextKey::NoAdsNoticeText: return "NoAdsNoticeText";
    // watch
    case TextKey::LeaderboardCheckingText: return "LeaderboardCheckingText";
    case TextKey::LeaderboardWatchText: return "LeaderboardWatchText";
    case TextKey::ReplayUnavailableText: return "ReplayUnavailableText";
    case TextKey::ReplayOtherVersionText: return "ReplayOtherVersionText";
    // top bar
    case TextKey::NextDongleText: return "NextDongleText";
    // screens in every language
    case TextKey::BestText: return "BestText";
    case TextKey::OnlineText: return "OnlineText";
    case TextKey::OfflineText: return "OfflineText";
    case TextKey::ReplayBadgeText: return "ReplayBadgeText";
    case TextKey::LeaderboardRenamedText: return "LeaderboardRenamedText";
    // web
    case TextKey::WebPlayText: return "WebPlayText";
  }
  // Reached only by a value outside the enumerators, such as static_cast<TextKey>(68), since the
  // last one is 67. GameTexts::Get would then look up "Unknown" like any other key.
  return "Unknown";
}

}  // namespace mergetide
