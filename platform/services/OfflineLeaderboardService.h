#pragma once

#include "services/LeaderboardService.h"

namespace mt {

/// The leaderboard with no online service behind it: nobody is ever signed in and every
/// request fails. In a later frame, on the game thread: LogIn and AuthenticateLocalUser
/// deliver false; ReportScore delivers {success false, NotLoggedIn}; GetPlayerRank and
/// GetPlayerScore deliver nothing to the value callback and {false, NotLoggedIn} to
/// `onFailed`; LoadScores delivers a page with valid false and no rows; LoadUsers an empty
/// list. ShowLeaderboardsUI raises boardScreenRequested, or without a listener logs that the
/// board is unavailable.
class OfflineLeaderboardService : public LeaderboardService {
 public:
  /// Always false.
  bool IsLoggedIn() const override { return false; }
  /// Delivers false.
  void LogIn(std::function<void(bool)> onDone = {}) override;
  /// Delivers false.
  void AuthenticateLocalUser(std::function<void(bool)> onDone) override;
  /// Always empty.
  std::string localUserId() const override { return {}; }
  /// Always empty.
  std::string localUserName() const override { return {}; }
  /// Delivers {false, NotLoggedIn}.
  void ReportScore(long score, std::string_view board,
                   std::function<void(const LeaderboardStatus&)> onDone) override;
  /// Never delivers a rank; `onFailed` gets {false, NotLoggedIn}.
  void GetPlayerRank(std::string_view board, std::function<void(long)> onRank,
                     std::function<void(const LeaderboardStatus&)> onFailed = {}) override;
  /// Never delivers a score; `onFailed` gets {false, NotLoggedIn}.
  void GetPlayerScore(std::string_view board, std::function<void(long)> onScore,
                      std::function<void(const LeaderboardStatus&)> onFailed = {}) override;
  /// Delivers a page with valid false and no rows.
  void LoadScores(std::string_view board, const LeaderboardQuery& query,
                  std::function<void(const LeaderboardPage&)> onLoaded) override;
  /// Delivers an empty list.
  void LoadUsers(std::vector<std::string> userIds,
                 std::function<void(const std::vector<UserProfile>&)> onLoaded) override;
  /// Raises boardScreenRequested; without a listener logs a warning that the board is unavailable.
  void ShowLeaderboardsUI() override;
};

}  // namespace mt
