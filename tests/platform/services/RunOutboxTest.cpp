/*
 * Checks that a finished game survives until the leaderboard server has it. The first test works
 * on the outbox folder directly: runs are written, read back by a second RunOutbox, dropped and,
 * if unreadable, renamed. The fixture then joins a real HTTP service to a fake server and drives
 * both by running frames. Its test stops the server, reports a score, replaces the service as a
 * restart would, and expects the kept file to be sent after sign-in.
 */
#include "services/RunOutbox.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "FakeLeaderboardServer.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "services/HttpLeaderboardService.h"
#include "services/ReplaySource.h"

namespace mt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeLeaderboardServer;

// The zero byte is appended as a char because a literal would end there when converted to a
// string. The space after \xff ends the hex escape. Text handling anywhere on the way would cut or
// alter these bytes.
const std::string kReplay = std::string("MTRP") + '\0' + "\x01\xff the game's frames";

fs::path FreshFolder() {
  std::string pattern = (fs::temp_directory_path() / "mergetide-outbox-XXXXXX").string();
  // mkdtemp fills in the X characters in place and creates the folder, so pattern holds the real
  // name afterwards. On failure it returns null and the path is empty.
  return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

TEST(RunOutbox, KeepsRunsWholeAcrossOpeningsAndSetsADamagedOneAside) {
  const fs::path folder = FreshFolder();
  {
    RunOutbox outbox((folder / "outbox").string());
    EXPECT_TRUE(outbox.Load().empty()) << "no folder yet";
    ASSERT_TRUE(outbox.Keep({"t2", "WorldRecords", 640, kReplay}));
    ASSERT_TRUE(outbox.Keep({"t1", "DailyTide", 12, "x"}));
    EXPECT_FALSE(outbox.Keep({"../evil", "WorldRecords", 1, "x"})) << "a ticket never names another file";
    EXPECT_FALSE(outbox.Keep({"", "WorldRecords", 1, "x"}));
  }
  std::ofstream(folder / "outbox" / "t3.run") << "not a kept run";
  RunOutbox outbox((folder / "outbox").string());
  const auto kept = outbox.Load();
  ASSERT_EQ(kept.size(), 2u);
  // t2 was kept first, yet t1 is expected first: the order of Load() is not the order of the
  // Keep() calls.
  EXPECT_EQ(kept[0].ticket, "t1");
  EXPECT_EQ(kept[0].board, "DailyTide");
  EXPECT_EQ(kept[1].ticket, "t2");
  EXPECT_EQ(kept[1].score, 640);
  EXPECT_EQ(kept[1].replay, kReplay) << "the bytes exactly";
  EXPECT_TRUE(fs::exists(folder / "outbox" / "t3.run.damaged"));
  outbox.Drop("t2");
  EXPECT_FALSE(outbox.Holds("t2"));
  EXPECT_EQ(outbox.Load().size(), 1u);
  EXPECT_FALSE(RunOutbox("").Keep({"t1", "WorldRecords", 1, "x"})) << "no data dir, no outbox";
  fs::remove_all(folder);
}

// The recording of one ticketed game, handed out once.
class TicketedReplay : public ReplaySource {
 public:
  std::optional<RecordedRun> TakeReplay(long score) override {
    // A replay belongs to one score, so another score gets nothing and does not use up the
    // recording.
    if (taken || score != 640) return std::nullopt;
    taken = true;
    return RecordedRun{kReplay, "ticket7"};
  }
  bool taken = false;
};

class OutboxServiceTest : public ::testing::Test {
 protected:
  OutboxServiceTest() : folder(FreshFolder()), app(Config(folder)) {
    Trace::Capture();
    Install();
  }
  ~OutboxServiceTest() override {
    Trace::Close();
    fs::remove_all(folder);
  }
  static ApplicationConfig Config(const fs::path& folder) {
    ApplicationConfig config;
    config.dataDir = folder.string();
    return config;
  }
  // A fresh service on the same data dir, as after a restart of the game.
  void Install() {
    HttpLeaderboardSettings settings;
    settings.serverUrl = server.Url();
    settings.clock = [this] { return now; };
    settings.requestTimeoutSeconds = 2;
    service = &app.Install<LeaderboardService>(std::make_unique<HttpLeaderboardService>(settings));
  }
  bool RunUntil(const std::function<bool()>& done) {
    // The deadline uses real time, not the fixture's own clock, so a test that never succeeds
    // still ends.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      app.RunFrame();
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more after the loop, so a result from the last frame counts and a timeout returns
    // false.
    return done();
  }
  bool SignIn() {
    std::optional<bool> ok;
    service->LogIn([&](bool result) { ok = result; });
    RunUntil([&] { return ok.has_value(); });
    return ok.value_or(false);
  }

  // Member order matters: folder is ready before app reads it, and app, which owns the service, is
  // destroyed before the clock value and the server that service uses.
  FakeLeaderboardServer server;
  fs::path folder;
  double now = 100;
  Application app;
  LeaderboardService* service = nullptr;
};

TEST_F(OutboxServiceTest, AGameThatCouldNotBeSentIsKeptAndSentOnceTheServerAnswersAfterARestart) {
  ASSERT_TRUE(SignIn());
  server.SetVerifying(true);
  app.Install<ReplaySource>(std::make_unique<TicketedReplay>());
  // Read before the stop so the server can return on the same port, the one in the service's
  // settings. The last colon is searched for, so one in the scheme does no harm.
  const int port = std::stoi(server.Url().substr(server.Url().rfind(':') + 1));
  server.Stop();

  std::optional<LeaderboardStatus> status;
  service->ReportScore(640, "WorldRecords", [&](const LeaderboardStatus& s) { status = s; });
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_FALSE(status->success);
  const fs::path kept = folder / "outbox" / "ticket7.run";
  ASSERT_TRUE(fs::exists(kept)) << "kept in the data dir";

  // The game restarts while the server is still away, then the server comes back.
  Install();
  now += 1;
  for (int i = 0; i < 20; ++i) app.RunFrame();
  EXPECT_TRUE(fs::exists(kept));
  server.Start(port);
  ASSERT_TRUE(SignIn());
  // Both conditions are needed: the file must be gone and the run must have arrived, so a run that
  // was merely deleted does not pass.
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(kept) && !server.runs().empty(); })) << "sent once signed in";
  ASSERT_EQ(server.runs().size(), 1u);
  EXPECT_EQ(server.runs()[0].ticket, "ticket7");
  EXPECT_EQ(server.runs()[0].bytes, kReplay);
  EXPECT_EQ(server.runs()[0].score, 640);
  ASSERT_TRUE(RunUntil([&] { return Trace::Captured().find(R"("event":"replay_verified","ok":true)") != std::string::npos; }));
  ASSERT_TRUE(RunUntil([&] { return server.PlayerById("p1001").best == 640; })) << "ranked";
}

}  // namespace
}  // namespace mt
