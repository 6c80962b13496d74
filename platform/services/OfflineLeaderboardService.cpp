/*
 * Answers leaderboard requests with failure or an empty result, without contacting a service. The
 * methods that take a callback hand it to Later, which posts it to the application's main thread
 * queue, so a caller gets the answer after its own call has returned. NotSignedIn builds the
 * status shared by the score, rank and page requests.
 */
#include "services/OfflineLeaderboardService.h"

#include "core/Application.h"
#include "core/Log.h"

namespace mt {
namespace {

LeaderboardStatus NotSignedIn() {
  return {false, LeaderboardError::NotLoggedIn, "no online game service: nobody is signed in"};
}

// Hands a callback and its arguments to the next frame, never running it inline.
template <class F, class... Args>
void Later(F callback, Args... args) {
  // Calling an empty std::function throws, so nothing is posted for one.
  if (!callback) return;
  // The closure owns the callback and its arguments, so both outlive the call that posted them.
  Application::Current().mainThread().Post(
      [callback = std::move(callback), ... args = std::move(args)]() mutable { callback(args...); });
}

}  // namespace

void OfflineLeaderboardService::LogIn(std::function<void(bool)> onDone) {
  Log::Info("Leaderboard: offline, sign-in is not possible");
  Later(std::move(onDone), false);
}

void OfflineLeaderboardService::AuthenticateLocalUser(std::function<void(bool)> onDone) {
  Later(std::move(onDone), false);
}

void OfflineLeaderboardService::ReportScore(long, std::string_view,
                                            std::function<void(const LeaderboardStatus&)> onDone) {
  Later(std::move(onDone), NotSignedIn());
}

void OfflineLeaderboardService::GetPlayerRank(std::string_view, std::function<void(long)>,
                                              std::function<void(const LeaderboardStatus&)> onFailed) {
  // The rank callback is dropped uncalled; a caller that gives no onFailed hears nothing.
  Later(std::move(onFailed), NotSignedIn());
}

void OfflineLeaderboardService::GetPlayerScore(std::string_view, std::function<void(long)>,
                                               std::function<void(const LeaderboardStatus&)> onFailed) {
  Later(std::move(onFailed), NotSignedIn());
}

void OfflineLeaderboardService::LoadScores(std::string_view, const LeaderboardQuery&,
                                           std::function<void(const LeaderboardPage&)> onLoaded) {
  // The page carries the failure status, so a screen can tell it from a board that has no scores.
  Later(std::move(onLoaded), LeaderboardPage{false, NotSignedIn(), {}});
}

void OfflineLeaderboardService::LoadUsers(std::vector<std::string>,
                                          std::function<void(const std::vector<UserProfile>&)> onLoaded) {
  Later(std::move(onLoaded), std::vector<UserProfile>{});
}

void OfflineLeaderboardService::ShowLeaderboardsUI() {
  // The game's own screen shows the unavailable text; without one, the log says it.
  if (!RequestLeaderboardsUI()) Log::Warning("Leaderboard: offline, the leaderboard screen is unavailable");
}

}  // namespace mt
