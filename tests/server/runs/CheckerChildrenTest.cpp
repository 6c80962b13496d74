// The processes replay checks run in: they die with their server, however it dies, and a
// SIGTERM ends them, whatever the thread that started them held back.
#include <gtest/gtest.h>
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "ServerProcess.h"
#include "TempDir.h"
#include "runs/RecordedReplay.h"
#include "runs/StretchedReplay.h"
#include "server/runs/ChildReplayChecker.h"

namespace mtserver {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The children of process `pid` (of all its threads).
std::set<pid_t> ChildrenOf(pid_t pid) {
  std::set<pid_t> children;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
    std::ifstream in(task.path() / "children");
    pid_t child = 0;
    while (in >> child) children.insert(child);
  }
  return children;
}

// True while `pid` is a process that runs (not gone, not a zombie left to be reaped).
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Waits (at most `limit`) until `done` holds.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  return done();
}

// Three hours of play with a drop every twenty minutes: allowed, and long to check.
std::string LongGame(const std::string& ticket) {
  return StretchedReplay(RecordedReplay::Get().bytes, 3 * 3600, 1200, ticket);
}

TEST(CheckerChildrenTest, AKillOfTheServerLeavesNoCheckRunning) {
  ASSERT_FALSE(RecordedReplay::Get().bytes.empty());
  TempDir dir;
  ServerProcess server({"--data-dir", dir / "data", "--verify-workers", "1", "--access-log", "off"}, dir / "log");
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Log();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  auto signIn = client.Post("/v1/auth/device",
                            json{{"device_secret", "device-secret-of-kill-0123456789abcdef"}, {"name", "K"}}.dump(),
                            "application/json");
  ASSERT_TRUE(signIn && signIn->status == 200);
  const httplib::Headers bearer{{"Authorization", "Bearer " + json::parse(signIn->body)["token"].get<std::string>()}};
  auto ticket = client.Post("/v1/runs/tickets", bearer, R"({"board":"WorldRecords"})", "application/json");
  ASSERT_TRUE(ticket && ticket->status == 200);
  const std::string id = json::parse(ticket->body)["ticket"];
  auto upload = client.Post(("/v1/runs?board=WorldRecords&score=5&ticket=" + id).c_str(), bearer, LongGame(id),
                            "application/octet-stream");
  ASSERT_TRUE(upload && upload->status == 202) << (upload ? upload->body : "no answer");

  std::set<pid_t> checks;
  ASSERT_TRUE(Within(30s, [&] { return !(checks = ChildrenOf(server.Pid())).empty(); })) << "no check started";
  server.Kill();
  EXPECT_TRUE(Within(10s, [&] {
    for (pid_t check : checks) {
      if (Running(check)) return false;
    }
    return true;
  })) << "a check outlived its server";
}

TEST(CheckerChildrenTest, ACheckEndsOnSigtermThoughItsStarterHeldTheSignalBack) {
  ASSERT_FALSE(RecordedReplay::Get().bytes.empty());
  ChildReplayChecker checker(MERGETIDE_SERVER_BINARY);
  const std::string replay = LongGame("00112233445566778899aabbccddeeff");
  // As in the server, where one thread takes SIGTERM and every other holds it back.
  std::promise<ReplayCheck> result;
  std::thread starter([&] {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    result.set_value(checker.Check(replay, 5, "00112233445566778899aabbccddeeff", 1));
  });
  std::set<pid_t> checks;
  ASSERT_TRUE(Within(30s, [&] { return !(checks = ChildrenOf(::getpid())).empty(); }));
  for (pid_t check : checks) ::kill(check, SIGTERM);
  auto decided = result.get_future();
  const bool ended = decided.wait_for(20s) == std::future_status::ready;
  if (!ended) checker.CancelAll();
  starter.join();
  ASSERT_TRUE(ended) << "the check went on after SIGTERM";
  const ReplayCheck check = decided.get();
  EXPECT_FALSE(check.verified);
  EXPECT_NE(check.detail.find("signal 15"), std::string::npos) << check.detail;
}

}  // namespace
}  // namespace mtserver
