#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <functional>
#include <memory>
#include <thread>

#include "platform/services/FakeLeaderboardServer.h"
#include "play/PlaySession.h"
#include "render/RenderSystem.h"
#include "services/HttpLeaderboardService.h"
#include "shell/LeaderboardName.h"

namespace mergetide::testing {

/// The play scene with the game's HTTP leaderboard talking to a fake server on loopback
/// (stopped before the load when `serverUp` is false).
class OnlineSession : public PlaySession {
 protected:
  void BeforeLoad() override {
    if (!serverUp) server.Stop();
    mt::HttpLeaderboardSettings settings;
    settings.serverUrl = server.Url();
    settings.boardAliases = {{std::string(LeaderboardServiceId(LeaderboardName::WorldRecords)), "WorldRecords"}};
    service = &app->Install<mt::LeaderboardService>(std::make_unique<mt::HttpLeaderboardService>(settings));
  }

  /// Runs frames until `done` holds or five seconds of wall time pass.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      app->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // With MERGETIDE_LOOK_DIR set, waits for the intro cover to open and writes a frame to
  // a PNG there, to look at.
  void Look(const std::string& name) {
    const char* dir = std::getenv("MERGETIDE_LOOK_DIR");
    if (!dir) return;
    Seconds(3);
    app->Get<mt::RenderSystem>().RequestScreenshot(std::string(dir) + "/" + name + ".png", mt::Time::time());
    Frames(2);
  }

  bool serverUp = true;
  mt::testing::FakeLeaderboardServer server;
  mt::LeaderboardService* service = nullptr;
};

}  // namespace mergetide::testing
