#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Subsystem.h"
#include "services/LeaderboardPage.h"
#include "services/LeaderboardQuery.h"
#include "services/LeaderboardStanding.h"
#include "services/LeaderboardStatus.h"
#include "services/RunTicket.h"
#include "services/UserProfile.h"

namespace mt {

/// The online leaderboard as the game uses it. Boards are named by string id
/// ("WorldRecords"). Every callback is delivered on the game thread through the
/// main-thread queue, in a later frame, never inside the call that made the request.
/// Rank and score requests call their value callback only on success; on failure they
/// call `onFailed` (when given) and never the value callback.
class LeaderboardService : public Subsystem {
 public:
  /// The installed service; installs an OfflineLeaderboardService when there is none.
  /// Replace it with Application::Current().Install<LeaderboardService>(std::make_unique<...>()).
  static LeaderboardService& Current();

  /// True while a player is signed in.
  virtual bool IsLoggedIn() const = 0;
  /// Starts a sign-in; `onDone` gets whether the player is signed in afterwards.
  virtual void LogIn(std::function<void(bool)> onDone = {}) = 0;
  /// Asks the service to confirm the local player (the debug screens' first step).
  virtual void AuthenticateLocalUser(std::function<void(bool)> onDone) = 0;
  /// The signed-in player's id; empty while nobody is signed in.
  virtual std::string localUserId() const = 0;
  /// The signed-in player's display name; empty while nobody is signed in.
  virtual std::string localUserName() const = 0;

  /// Submits a score to a board; `onDone` (if any) gets whether it was accepted.
  void SubmitScore(long score, std::string_view board, std::function<void(bool)> onDone = {});
  /// Submits a score to a board; `onDone` gets the full outcome with its error code.
  virtual void ReportScore(long score, std::string_view board,
                           std::function<void(const LeaderboardStatus&)> onDone) = 0;
  /// The player's rank on a board (1 = top) to `onRank`; on failure only `onFailed`.
  virtual void GetPlayerRank(std::string_view board, std::function<void(long)> onRank,
                             std::function<void(const LeaderboardStatus&)> onFailed = {}) = 0;
  /// The player's score on a board to `onScore`; on failure only `onFailed`.
  virtual void GetPlayerScore(std::string_view board, std::function<void(long)> onScore,
                              std::function<void(const LeaderboardStatus&)> onFailed = {}) = 0;
  /// Loads rows of a board (the top five: query {from 1, count 5}).
  virtual void LoadScores(std::string_view board, const LeaderboardQuery& query,
                          std::function<void(const LeaderboardPage&)> onLoaded) = 0;
  /// Loads the profiles of the given players, in the order found.
  virtual void LoadUsers(std::vector<std::string> userIds,
                         std::function<void(const std::vector<UserProfile>&)> onLoaded) = 0;
  /// Opens the service's own leaderboard screen (nothing when it cannot).
  virtual void ShowLeaderboardsUI() = 0;

  /// Prepares the board with this identifier for use and returns the board it stands for
  /// (the debug screens' first step; the default takes the identifier as the board).
  virtual std::string CreateLeaderboard(std::string_view id) { return std::string(id); }
  /// The player's rank, score and the `around` rows either side of them in a period.
  /// The default (a service without it) delivers a failed standing.
  virtual void LoadPlayerStanding(std::string_view board, LeaderboardQuery::TimeSpan span, int around,
                                  std::function<void(const LeaderboardStanding&)> onLoaded);
  /// Renames the signed-in player; `onDone` gets the outcome. The default delivers a failure.
  virtual void RenameLocalUser(std::string name, std::function<void(const LeaderboardStatus&)> onDone);

  /// True while one of the player's games is being checked before its score counts: a game
  /// the service is sending or waiting on, or one the server said it is still checking.
  virtual bool IsCheckingRun() const { return false; }
  /// Downloads the replay `replayId` of a board row; `onDone` gets the outcome and, on
  /// success, the replay's bytes (unchecked: the caller parses them). The default fails.
  virtual void LoadReplay(std::string_view replayId,
                          std::function<void(const LeaderboardStatus&, const std::string&)> onDone);

  /// Asks for a run ticket for a game starting now on `board`; `onDone` gets it, or its
  /// failure (then the game is played unranked). The default (a service without tickets)
  /// delivers a failure.
  virtual void RequestTicket(std::string_view board, std::function<void(const RunTicket&)> onDone);

  /// Raised when IsCheckingRun may have changed (a game's check began or was decided).
  Event<> checkingChanged;

  /// Raised by ShowLeaderboardsUI of a service with no screen of its own, so that the
  /// game's own board view opens instead.
  Event<> boardScreenRequested;

 protected:
  /// Raises boardScreenRequested; false when nothing listens.
  bool RequestLeaderboardsUI();
};

}  // namespace mt
