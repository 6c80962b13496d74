/*
 * Supplies the parts of the leaderboard interface that need no server: finding the service in use,
 * a yes/no form of ReportScore, and failing answers for optional features. Each failing default
 * builds its answer at once but posts it to the main-thread queue, so the callback does not run
 * inside the request. A service with the feature overrides the default.
 */
#include "services/LeaderboardService.h"

#include <memory>

#include "core/Application.h"
#include "services/OfflineLeaderboardService.h"

namespace mt {

LeaderboardService& LeaderboardService::Current() {
  Application& app = Application::Current();
  if (auto* installed = app.Find<LeaderboardService>()) return *installed;
  return app.Install<LeaderboardService>(std::make_unique<OfflineLeaderboardService>());
}

void LeaderboardService::SubmitScore(long score, std::string_view board, std::function<void(bool)> onDone) {
  // An empty callback is passed on as empty; wrapped in the lambda below it would look set, and
  // calling it would throw std::bad_function_call.
  if (!onDone) {
    ReportScore(score, board, {});
    return;
  }
  ReportScore(score, board, [done = std::move(onDone)](const LeaderboardStatus& status) { done(status.success); });
}

void LeaderboardService::LoadPlayerStanding(std::string_view, LeaderboardQuery::TimeSpan, int,
                                            std::function<void(const LeaderboardStanding&)> onLoaded) {
  if (!onLoaded) return;
  LeaderboardStanding failed;
  failed.status = {false, LeaderboardError::NotLoggedIn, "this game service keeps no standings"};
  // Callback and answer are captured by value because this call's locals are gone when the queue
  // runs the work.
  Application::Current().mainThread().Post([onLoaded = std::move(onLoaded), failed] { onLoaded(failed); });
}

void LeaderboardService::RenameLocalUser(std::string, std::function<void(const LeaderboardStatus&)> onDone) {
  if (!onDone) return;
  LeaderboardStatus failed{false, LeaderboardError::NotLoggedIn, "this game service cannot rename players"};
  Application::Current().mainThread().Post([onDone = std::move(onDone), failed] { onDone(failed); });
}

void LeaderboardService::LoadReplay(std::string_view,
                                    std::function<void(const LeaderboardStatus&, const std::string&)> onDone) {
  if (!onDone) return;
  LeaderboardStatus failed{false, LeaderboardError::Unavailable, "this game service keeps no replays"};
  Application::Current().mainThread().Post([onDone = std::move(onDone), failed] { onDone(failed, std::string()); });
}

void LeaderboardService::RequestTicket(std::string_view board, std::function<void(const RunTicket&)> onDone) {
  if (!onDone) return;
  RunTicket failed;
  failed.status = {false, LeaderboardError::NotLoggedIn, "this game service hands out no tickets"};
  // Copied into a string, since the caller's view may no longer be valid when the answer is
  // delivered.
  failed.board = std::string(board);
  Application::Current().mainThread().Post([onDone = std::move(onDone), failed] { onDone(failed); });
}

bool LeaderboardService::RequestLeaderboardsUI() {
  // The result tells whether a listener existed before the event was raised, not whether a screen
  // opened.
  if (boardScreenRequested.ListenerCount() == 0) return false;
  boardScreenRequested.Invoke();
  return true;
}

}  // namespace mt
