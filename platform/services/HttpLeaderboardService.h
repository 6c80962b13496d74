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
struct HttpResult;

/// The online leaderboard on the game's own server (mergetide-server), over HTTP through
/// the application's HttpClient; every answer arrives on the game thread in a later frame.
/// Sign-in: a random 256-bit device secret, made at the first sign-in and kept in the
/// tamper-resistant store (never logged), is exchanged for a bearer token kept in memory
/// only; a token near its end, or refused with 401, is renewed silently and the request
/// sent again once. A failed sign-in is tried again with a doubling wait, so the player is
/// signed in once a server appears. A submit refused with 429 reports its failure and is
/// sent once more after the server's Retry-After (headless, after it in real time as well,
/// as the server counts it). The player is called "Player" and four
/// characters of their id until they rename themselves. Traces "login" and "score_submitted".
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
  /// Submits a score; the outcome carries RateLimited with the wait on 429.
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
  };
  /// Something to do once the clock reaches `at`.
  struct Timer {
    double at = 0;
    std::function<void()> work;
  };

  double Now() const;
  void StartSignIn();
  void FinishSignIn(const HttpResult& result);
  std::string EnsureSecret();
  void Authorized(Call call);
  void Pump();
  void Public(std::string path, std::function<void(const Answer&)> onDone);
  void Submit(long score, std::string board, std::function<void(const LeaderboardStatus&)> onDone, bool retry);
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
};

}  // namespace mt
