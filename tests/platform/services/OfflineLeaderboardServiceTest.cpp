/*
 * Calls the offline leaderboard through the LeaderboardService interface: nobody is signed in,
 * requests fail through their callbacks in a later frame, and asking for the board either reaches
 * a listener or logs a warning. Each test creates an Application first, because
 * LeaderboardService::Current() takes no argument and finds its service in the live application.
 * Callbacks append to one list, so a single comparison checks both what was reported and in which
 * order.
 */
#include "services/OfflineLeaderboardService.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Log.h"

namespace mt {
namespace {

TEST(OfflineLeaderboardService, IsInstalledOnFirstUseAndNobodyIsSignedIn) {
  Application app;
  // Find() only looks and Current() installs, so this null check has to come before the first
  // Current() call.
  EXPECT_EQ(app.Find<LeaderboardService>(), nullptr);
  LeaderboardService& board = LeaderboardService::Current();
  EXPECT_NE(dynamic_cast<OfflineLeaderboardService*>(&board), nullptr);
  EXPECT_EQ(&LeaderboardService::Current(), &board);
  EXPECT_FALSE(board.IsLoggedIn());
  EXPECT_EQ(board.localUserId(), "");
}

TEST(OfflineLeaderboardService, EveryRequestFailsInALaterFrameNeverInline) {
  Application app;
  LeaderboardService& board = LeaderboardService::Current();
  std::vector<std::string> seen;
  auto note = [&](std::string what) { seen.push_back(std::move(what)); };

  board.LogIn([&](bool ok) { note(ok ? "login ok" : "login failed"); });
  board.AuthenticateLocalUser([&](bool ok) { note(ok ? "auth ok" : "auth failed"); });
  board.SubmitScore(120, "WorldRecords", [&](bool ok) { note(ok ? "submit ok" : "submit failed"); });
  board.ReportScore(0, "WorldRecords", [&](const LeaderboardStatus& s) {
    note("report " + std::to_string(s.success) + " code " + std::to_string(s.errorCode()));
  });
  board.GetPlayerRank(
      "WorldRecords", [&](long) { note("rank value"); },
      [&](const LeaderboardStatus& s) { note("rank failed " + std::to_string(s.errorCode())); });
  board.GetPlayerScore(
      "WorldRecords", [&](long) { note("score value"); },
      [&](const LeaderboardStatus& s) { note("score failed " + std::to_string(s.errorCode())); });
  // With no failure callback the failure is dropped: the value callback must not run with an
  // invented score, so this request adds nothing to the expected list.
  board.GetPlayerScore("WorldRecords", [&](long) { note("score value, no failure callback"); });
  board.LoadScores("WorldRecords", {.from = 1, .count = 5}, [&](const LeaderboardPage& page) {
    note("scores valid " + std::to_string(page.valid) + " rows " + std::to_string(page.entries.size()));
  });
  board.LoadUsers({"a", "b"}, [&](const std::vector<UserProfile>& users) {
    note("users " + std::to_string(users.size()));
  });
  board.SubmitScore(5, "WorldRecords");  // no callback at all

  EXPECT_TRUE(seen.empty()) << "a callback ran inside the request";
  app.RunFrame();
  // Ten requests give eight notes, in request order; the two without a failure callback leave no
  // trace.
  const std::vector<std::string> expected = {
      "login failed", "auth failed",    "submit failed",          "report 0 code 1", "rank failed 1",
      "score failed 1", "scores valid 0 rows 0", "users 0"};
  EXPECT_EQ(seen, expected);
  // Further frames would expose a callback that is queued twice.
  app.RunFrames(3);
  EXPECT_EQ(seen, expected);
}

TEST(OfflineLeaderboardService, ShowingTheBoardOnlyLogsWhenNoGameScreenListens) {
  Application app;
  Log::Clear();
  LeaderboardService::Current().ShowLeaderboardsUI();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "unavailable"));

  // With the game's own screen listening, that screen opens instead, and nothing is logged.
  Log::Clear();
  int opened = 0;
  ListenerHandle screen = LeaderboardService::Current().boardScreenRequested.AddListener([&] { ++opened; });
  LeaderboardService::Current().ShowLeaderboardsUI();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "unavailable"));
  // The listener refers to the local counter, so it is removed before that counter goes away.
  LeaderboardService::Current().boardScreenRequested.RemoveListener(screen);
}

TEST(LeaderboardService, AnotherImplementationCanBeInstalled) {
  struct SignedIn : OfflineLeaderboardService {
    bool IsLoggedIn() const override { return true; }
  };
  Application app;
  // Installed under the base type, which is the type Current() looks up, and before Current()
  // could put the offline service there.
  app.Install<LeaderboardService>(std::make_unique<SignedIn>());
  EXPECT_TRUE(LeaderboardService::Current().IsLoggedIn());
}

}  // namespace
}  // namespace mt
