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
  if (!onDone) {
    ReportScore(score, board, {});
    return;
  }
  ReportScore(score, board, [done = std::move(onDone)](const LeaderboardStatus& status) { done(status.success); });
}

}  // namespace mt
