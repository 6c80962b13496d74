// A data dir on a disk that fills up under a running server: the writes it cannot make are
// answered 503 with a reason a client can show and Retry-After, the log names the file, and
// once there is room again it takes writes as before. Needs root (a small tmpfs of its own);
// skipped elsewhere.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "TempDir.h"
#include "server/app/ServerApp.h"
#include "server/core/ManualClock.h"
#include "support/BuildPaths.h"

namespace mtserver {
namespace {

constexpr Micros Noon = 1'799'236'800LL * 1'000'000;

// Reads the whole file at `path`.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DiskFull, WritesAre503WithAReasonAndThePathIsLoggedUntilThereIsRoomAgain) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  TempDir dir;
  const std::string disk = dir / "disk";
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "tmpfs cannot be mounted here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  const std::string logPath = dir / "server.log";
  std::FILE* logFile = std::fopen(logPath.c_str(), "w");
  ASSERT_NE(logFile, nullptr);
  {
    ManualClock clock(Noon);
    LogSink log(logFile);
    ServerConfig config;
    config.port = 0;
    config.dataDir = disk + "/data";
    config.limits = AbuseSettings{0, 0, 0, 0, 0};
    config.threads = 4;
    config.verify = false;
    config.accessLog = false;
    config.checkerProgram = MERGETIDE_SERVER_BINARY;
    std::string error;
    auto app = ServerApp::Start(config, clock, log, error);
    ASSERT_TRUE(app) << error;
    std::thread serving([&] { app->Serve(); });
    httplib::Client client("127.0.0.1", app->Port());
    client.set_read_timeout(10, 0);
    const auto signIn = [&](const std::string& who) {
      return client.Post("/v1/auth/device",
                         nlohmann::json{{"device_secret", "device-secret-" + who + std::string(30, 'x')}, {"name", who}}.dump(),
                         "application/json");
    };
    auto first = signIn("ann");
    ASSERT_TRUE(first && first->status == 200);

    // Fill the disk to its last byte.
    const std::string filler = disk + "/filler";
    {
      std::FILE* fill = std::fopen(filler.c_str(), "w");
      ASSERT_NE(fill, nullptr);
      const std::string block(64 * 1024, 'f');
      for (int i = 0; i < 1024 && std::fwrite(block.data(), 1, block.size(), fill) == block.size(); ++i) {
      }
      std::fclose(fill);
    }
    bool refused = false;
    for (int i = 0; i < 20 && !refused; ++i) {
      auto full = signIn("bob" + std::to_string(i));
      ASSERT_TRUE(full);
      if (full->status == 200) continue;  // a page the store had room for yet
      refused = true;
      EXPECT_EQ(full->status, 503) << full->body;
      const auto body = nlohmann::json::parse(full->body, nullptr, false);
      EXPECT_EQ(body["error"], "unavailable");
      EXPECT_NE(body["message"].get<std::string>().find("disk is full"), std::string::npos) << full->body;
      EXPECT_FALSE(full->get_header_value("Retry-After").empty());
    }
    EXPECT_TRUE(refused) << "the full disk was never noticed";

    std::filesystem::remove(filler);
    std::optional<int> after;
    for (int i = 0; i < 50 && after != 200; ++i) {
      auto again = signIn("cat");
      after = again ? again->status : 0;
      if (after != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(after, 200) << "room again: writes are taken";
    app->Stop();
    serving.join();
  }
  std::fclose(logFile);
  const std::string logged = Slurp(logPath);
  EXPECT_NE(logged.find(disk + "/data"), std::string::npos) << "the log names the file on the full disk:\n" << logged;
}

}  // namespace
}  // namespace mtserver
