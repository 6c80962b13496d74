#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/HttpLeaderboardSettings.h"
#include "services/LeaderboardService.h"

namespace mt {

class HttpClient;
class SecurePreferenceStore;
struct HttpResult;

/// The online leaderboard on the game's own server (mergetide-server), over HTTP through
/// the application's HttpClient; every answer arrives on the game thread in a later frame.
/// Sign-in: a random 256-bit device secret, made at the first sign-in and kept in the
/// tamper-resistant store (never logged), is exchanged for a bearer token kept in memory
/// only; a token near its end, or refused with 401, is renewed silently and the request
/// sent again once. A failed sign-in is tried again with a doubling wait, so the player is
/// signed in once a server appears. A score of a game with a recording (the installed
/// ReplaySource) goes up with it as a run (POST /v1/runs); its outcome is decided once the
/// server has played the game again (GET /v1/runs/{id}, asked until verified or refused).
/// A submit refused with 429 (or a run with 503) reports its failure and is sent once more
/// after the server's Retry-After (headless, after it in real time as well, as the server
/// counts it). The player is called "Player" and their id until they
/// rename themselves. The device secret and the name are marked secret in the store, so no
/// replay carries them. Traces "login", "replay_verified" and "score_submitted".
class HttpLeaderboardService : public LeaderboardService {
 public:
  /// A service for the server in `settings`; requests go through `client` (null: the
  /// running application's HttpClient).
  explicit HttpLeaderboardService(HttpLeaderboardSettings settings = {}, HttpClient* client = nullptr);
  ~HttpLeaderboardService() override;

  /// Key of the device secret in the tamper-resistant store.
  static constexpr const char* secretKey = "LeaderboardDeviceSecret";
  /// Key of the player's chosen name in the tamper-resistant store.
  static constexpr const char* nameKey = "LeaderboardPlayerName";

  /// True while a session token is held (renewed silently when it runs out).
  bool IsLoggedIn() const override { return !token_.empty(); }
  /// Signs in now (or with the attempt already under way); `onDone` gets the outcome.
  void LogIn(std::function<void(bool)> onDone = {}) override;
  /// True when signed in; else signs in first.
  void AuthenticateLocalUser(std::function<void(bool)> onDone) override;
  /// The server's id of the player ("" before the first sign-in).
  std::string localUserId() const override { return playerId_; }
  /// The player's name ("" before the first sign-in).
  std::string localUserName() const override { return playerName_; }
  /// Submits a score, with the game's replay when the ReplaySource has one for it; the
  /// outcome (once a run is decided) carries RateLimited with the wait on 429, ReplayRequired
  /// on a server that ranks only replayed games, RunRefused with the server's reason.
  void ReportScore(long score, std::string_view board,
                   std::function<void(const LeaderboardStatus&)> onDone) override;
  /// The player's all-time rank.
  void GetPlayerRank(std::string_view board, std::function<void(long)> onRank,
                     std::function<void(const LeaderboardStatus&)> onFailed = {}) override;
  /// The player's all-time best on the board.
  void GetPlayerScore(std::string_view board, std::function<void(long)> onScore,
                      std::function<void(const LeaderboardStatus&)> onFailed = {}) override;
  /// Rows from rank `query.from` on, paging through the server's cursors as needed.
  void LoadScores(std::string_view board, const LeaderboardQuery& query,
                  std::function<void(const LeaderboardPage&)> onLoaded) override;
  /// The names of the given players, in the server's order.
  void LoadUsers(std::vector<std::string> userIds,
                 std::function<void(const std::vector<UserProfile>&)> onLoaded) override;
  /// Asks the game's leaderboard screen to open.
  void ShowLeaderboardsUI() override;
  /// The player's rank, score and the rows around them.
  void LoadPlayerStanding(std::string_view board, LeaderboardQuery::TimeSpan span, int around,
                          std::function<void(const LeaderboardStanding&)> onLoaded) override;
  /// Renames the player on the server and keeps the name for later sign-ins.
  void RenameLocalUser(std::string name, std::function<void(const LeaderboardStatus&)> onDone) override;

  /// True while a run is being sent or waited on, or the last /me said one is pending.
  bool IsCheckingRun() const override { return runsInFlight_ > 0 || pendingOnServer_; }
  /// Asks the server for the ticket of a game starting now (POST /v1/runs/tickets); fails at
  /// once, in a later frame, while nobody is signed in and no sign-in is under way.
  void RequestTicket(std::string_view board, std::function<void(const RunTicket&)> onDone) override;
  /// Downloads a board row's replay (GET /v1/replays/{id}, no token needed).
  void LoadReplay(std::string_view replayId,
                  std::function<void(const LeaderboardStatus&, const std::string&)> onDone) override;

  /// The server's board for the identifier (one of the aliases or a board name).
  std::string CreateLeaderboard(std::string_view id) override { return BoardOf(id); }
  /// Starts a sign-in attempt when its wait is over; sends a rate-limited submit again.
  void BeginFrame() override;

  /// The board's name on the server for a board id or one of its aliases.
  std::string BoardOf(std::string_view board) const;
  /// Seconds until the next sign-in attempt (0 when signed in or one is under way).
  double secondsToNextAttempt() const;

 private:
  /// What an answer came to: the outcome and, on success, the body.
  struct Answer {
    LeaderboardStatus status;
    int httpStatus = 0;
    std::string body;
  };
  /// A request that needs the player's token.
  struct Call {
    std::string method;
    std::string path;
    std::string body;
    std::function<void(const Answer&)> onDone;
    bool renewed = false;
    std::string contentType = "application/json";
    double timeoutSeconds = 0;  // 0: the settings' time limit
  };
  /// A run being sent or waited on.
  struct Run {
    long score = 0;
    std::string board;
    std::string replay;
    std::string ticket;
    std::function<void(const LeaderboardStatus&)> onDone;
    bool retry = true;
    std::string id;
    int asks = 0;
    int failedAsks = 0;
  };
  /// Something to do once the clock reaches `at`.
  struct Timer {
    double at = 0;
    std::function<void()> work;
  };

  double Now() const;
  SecurePreferenceStore& Store() const;
  void StartSignIn();
  void FinishSignIn(const HttpResult& result);
  std::string EnsureSecret();
  void Authorized(Call call);
  void Pump();
  void Public(std::string path, std::function<void(const Answer&)> onDone);
  void Submit(long score, std::string board, std::function<void(const LeaderboardStatus&)> onDone, bool retry);
  void SubmitRun(std::shared_ptr<Run> run);
  void AskRun(std::shared_ptr<Run> run);
  void EndRun(std::shared_ptr<Run> run, const LeaderboardStatus& status, long rank);
  void LoadMe(std::string_view board, LeaderboardQuery::TimeSpan span, int around,
              std::function<void(const LeaderboardStanding&)> onLoaded);
  void LoadPages(std::string board, std::string period, std::string cursor, int skip, int wanted,
                 std::shared_ptr<LeaderboardPage> page, std::function<void(const LeaderboardPage&)> onLoaded);
  void SendName(const std::string& name, std::function<void(const LeaderboardStatus&)> onDone);
  template <class F>
  void Later(F work);
  template <class F>
  std::function<void(HttpResult)> Guarded(F work);

  HttpLeaderboardSettings settings_;
  HttpClient* client_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::string token_;
  double tokenEndsAt_ = 0;
  std::string playerId_;
  std::string playerName_;
  bool signingIn_ = false;
  double nextAttemptAt_ = 0;
  double retryWait_ = 0;
  bool attemptsStarted_ = false;
  std::vector<std::function<void(bool)>> logInCallbacks_;
  std::deque<Call> queue_;
  bool sending_ = false;
  std::vector<Timer> timers_;
  int runsInFlight_ = 0;
  bool pendingOnServer_ = false;
};

}  // namespace mt
