#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/LeaderboardService.h"

namespace mergetide::testing {

/// A game service that is signed in or not as the test says (asking to sign in changes
/// nothing), answers rank requests with `rank`, and records the sign-in requests, every
/// submitted score and every opening of its board.
class RecordingLeaderboard : public mt::LeaderboardService {
 public:
  bool loggedIn = false;
  long rank = 0;
  int logIns = 0;
  std::vector<std::pair<long, std::string>> reports;
  int boardsShown = 0;

  bool IsLoggedIn() const override { return loggedIn; }
  void LogIn(std::function<void(bool)> onDone) override {
    ++logIns;
    if (onDone) onDone(loggedIn);
  }
  void AuthenticateLocalUser(std::function<void(bool)> onDone) override { onDone(loggedIn); }
  std::string localUserId() const override { return {}; }
  std::string localUserName() const override { return {}; }
  void ReportScore(long score, std::string_view board, std::function<void(const mt::LeaderboardStatus&)>) override {
    reports.emplace_back(score, std::string(board));
  }
  void GetPlayerRank(std::string_view, std::function<void(long)> onRank,
                     std::function<void(const mt::LeaderboardStatus&)>) override {
    onRank(rank);
  }
  void GetPlayerScore(std::string_view, std::function<void(long)>,
                      std::function<void(const mt::LeaderboardStatus&)>) override {}
  void LoadScores(std::string_view, const mt::LeaderboardQuery&, std::function<void(const mt::LeaderboardPage&)>) override {}
  void LoadUsers(std::vector<std::string>, std::function<void(const std::vector<mt::UserProfile>&)>) override {}
  void ShowLeaderboardsUI() override { ++boardsShown; }
};

}  // namespace mergetide::testing
