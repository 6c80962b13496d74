#include "localization/TextKey.h"

#include <array>

namespace mergetide {

std::string_view TextKeyName(TextKey key) {
  static constexpr std::array<std::string_view, 21> names = {
      "StartTouchText", "BgmVolumeText",   "SfxVolumeText",   "ViewRankText",    "CreditText",
      "VibrationText",  "BackText",        "WorldRankText",   "MyScoreText",     "ResumeText",
      "BackToTitleText", "MyBestScoreText", "RestartText",     "LeaderBoardText", "LeaderBoardErrorText",
      "ReLoginLeaderboard",
      // playfeel
      "NewBestText", "ChainText",
      // title
      "NoInternetText", "LowerVersionText", "NoAdsNoticeText"};
  auto index = static_cast<std::size_t>(key);
  return index < names.size() ? names[index] : std::string_view("Unknown");
}

}  // namespace mergetide
