/*
 * Runs the server program as a child process and checks, over HTTP, in its log and in its data
 * dir, what one process leaves for the next: the version file, the signing key, the rank index and
 * each score it acknowledged. A test makes a TempDir, starts a ServerProcess on it and calls
 * WaitForPort before sending a request. It then ends that process before another one opens the
 * same data dir. The last test covers starts that must fail, judged by exit code and log text.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerProcess.h"
#include "TempDir.h"

namespace mtserver {
namespace {

using nlohmann::json;

// A keep-alive client of a server process.
std::unique_ptr<httplib::Client> ClientOf(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  // A server that hangs makes the request fail after 10 s instead of blocking the test.
  client->set_read_timeout(10, 0);
  return client;
}

// The secret depends on `device` alone, so signing in again with the same `device`, even after a
// restart, reaches the same player. BurstThenCheck relies on this to find its players again. The
// result is empty when no answer came or the status was not 200.
std::string SignIn(httplib::Client& client, const std::string& device, const std::string& name) {
  const std::string secret = "device-secret-of-" + device + "-0123456789abcdef";
  auto answer = client.Post("/v1/auth/device", json{{"device_secret", secret}, {"name", name}}.dump(), "application/json");
  if (!answer || answer->status != 200) return {};
  return json::parse(answer->body)["token"];
}

// Returns 0 when no answer came at all, so one comparison with 200 covers both a refused submit
// and a dead server.
int Submit(httplib::Client& client, const std::string& token, long score) {
  auto answer = client.Post("/v1/leaderboards/WorldRecords/scores", {{"Authorization", "Bearer " + token}},
                            json{{"score", score}}.dump(), "application/json");
  return answer ? answer->status : 0;
}

// A failed request gives a null value instead of entries. The answer owns its body, so it stays
// valid after the temporary client is gone.
json Top(int port) {
  auto answer = ClientOf(port)->Get("/v1/leaderboards/WorldRecords?limit=100");
  return answer && answer->status == 200 ? json::parse(answer->body) : json();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

TEST(ServerProcess, TheFirstStartMakesTheVersionFileAndServesItAsEdited) {
  TempDir dir;
  // Neither `nested` nor `data` exists yet, so the start has to make both levels.
  const std::string data = dir / "nested/data";
  {
    ServerProcess server({"--data-dir", data}, dir / "log");
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Log();
    auto answer = ClientOf(port)->Get("/version.txt");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "oldVersion : " MERGETIDE_VERSION "\nnewestVersion : " MERGETIDE_VERSION "\n");
    EXPECT_EQ(ReadFile(data + "/version.txt"), answer->body);
    struct stat key{};
    ASSERT_EQ(::stat((data + "/signing.key").c_str(), &key), 0);
    // The mask drops the file type bits, which leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    // An operator edits the file while it runs: the next request sees the edit.
    std::ofstream(data + "/version.txt") << "oldVersion : 0.1.0\nnewestVersion : 0.2.0\n";
    // The temporary stream closed at the end of its statement, so the new text is in the file
    // before this request goes out.
    EXPECT_EQ(ClientOf(port)->Get("/version.txt")->body, "oldVersion : 0.1.0\nnewestVersion : 0.2.0\n");
    EXPECT_EQ(ClientOf(port)->Get("/healthz")->status, 200);
    EXPECT_EQ(server.Terminate(), 0);
    EXPECT_NE(server.Log().find("made " + data + "/version.txt"), std::string::npos);
    EXPECT_NE(server.Log().find("stopped"), std::string::npos);
  }
  // A log file of its own keeps the first run's "made" line out of the search below.
  ServerProcess again({"--data-dir", data}, dir / "log2");
  ASSERT_GT(again.WaitForPort(), 0);
  EXPECT_EQ(ReadFile(data + "/version.txt"), "oldVersion : 0.1.0\nnewestVersion : 0.2.0\n") << "left as edited";
  EXPECT_EQ(again.Log().find("made "), std::string::npos);
  EXPECT_EQ(again.Log().find(ReadFile(data + "/signing.key")), std::string::npos) << "the key is never logged";
}

TEST(ServerProcess, ARestartRebuildsTheRankIndexFromTheStore) {
  TempDir dir;
  json before;
  std::string token;
  {
    ServerProcess server({"--data-dir", dir.Path(), "--no-verify"}, dir / "log");
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Log();
    auto client = ClientOf(port);
    // Two players tie at 300, so comparing the whole board after the restart also checks that the
    // order of equal scores is kept.
    const long scores[] = {300, 500, 300, 100};
    for (int i = 0; i < 4; ++i) {
      // `token` ends up as that of the last player, R3 with score 100, and is used again after the
      // restart.
      token = SignIn(*client, std::to_string(i), "R" + std::to_string(i));
      ASSERT_EQ(Submit(*client, token, scores[i]), 200);
    }
    before = Top(port);
    ASSERT_EQ(before["entries"].size(), 4u);
    client.reset();
    EXPECT_EQ(server.Terminate(), 0) << server.Log();
  }
  ServerProcess server({"--data-dir", dir.Path(), "--no-verify"}, dir / "log2");
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Log();
  EXPECT_NE(server.Log().find("12 ranked rows loaded"), std::string::npos) << server.Log();  // 4 players x 3 windows
  EXPECT_EQ(Top(port), before);
  // The token from before the restart still holds: the key is the same one.
  auto me = ClientOf(port)->Get("/v1/leaderboards/WorldRecords/me?period=day", {{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  // R3's 100 stands below 500, 300 and 300, which makes rank 4.
  EXPECT_EQ(json::parse(me->body)["rank"], 4);
}

// Players submit rising scores as fast as they can; each remembers the last one the server
// acknowledged. After the stop, each player's stored best must be at least that.
void BurstThenCheck(bool crash) {
  TempDir dir;
  constexpr int Players = 8;
  // Atomic because the player threads write these while the test thread reads them. Zero means
  // nothing acknowledged yet.
  std::vector<std::atomic<long>> acknowledged(Players);
  {
    // Both submit limits are set to 0 because a player's loop ends at the first answer other than
    // 200.
    ServerProcess server({"--data-dir", dir.Path(), "--no-verify", "--submit-interval", "0", "--submits-per-hour", "0",
                          "--access-log", "off"},
                         dir / "log");
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Log();
    std::vector<std::string> tokens;
    {
      auto client = ClientOf(port);
      for (int p = 0; p < Players; ++p) tokens.push_back(SignIn(*client, "burst" + std::to_string(p), "B"));
    }
    std::atomic<bool> go{true};
    std::vector<std::thread> players;
    for (int p = 0; p < Players; ++p) {
      // `p` is copied because the loop goes on changing it. The rest is held by reference, so the
      // threads must be joined before `tokens` and `go` go out of scope.
      players.emplace_back([&, p] {
        auto client = ClientOf(port);
        // Shorter than the 10 s of ClientOf, so a thread waiting on a killed server gives up soon
        // and the join below is not held up.
        client->set_read_timeout(2, 0);
        for (long score = 1; go && score < 1'000'000; ++score) {
          if (Submit(*client, tokens[p], score) != 200) break;
          // Set only after the 200, so it can lag behind the store but not run ahead of it. If 57
          // was acknowledged and 58 was stored but its answer lost, the store holds 58 and this
          // stays 57, hence the check for at least this value below.
          acknowledged[p] = score;
        }
      });
    }
    // Every player has had a submit acknowledged (at most 10 s), then the burst runs on a while.
    for (int waited = 0; waited < 10'000; waited += 10) {
      if (std::all_of(acknowledged.begin(), acknowledged.end(), [](const auto& a) { return a.load() > 0; })) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (crash) {
      server.Kill();
    } else {
      EXPECT_EQ(server.Terminate(), 0) << server.Log();
    }
    // Cleared only after the server has ended, so that the stop or kill lands while submits are
    // still under way.
    go = false;
    for (auto& player : players) player.join();
  }
  // A zero here would let the final comparison pass without proving anything.
  for (auto& a : acknowledged) ASSERT_GT(a.load(), 0) << "the burst got going for every player";
  ServerProcess server({"--data-dir", dir.Path(), "--no-verify"}, dir / "log2");
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Log();
  const json top = Top(port);
  ASSERT_EQ(top["entries"].size(), static_cast<std::size_t>(Players));
  auto client = ClientOf(port);
  for (int p = 0; p < Players; ++p) {
    const std::string token = SignIn(*client, "burst" + std::to_string(p), "B");
    auto me = client->Get("/v1/leaderboards/WorldRecords/me?around=0", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    EXPECT_GE(json::parse(me->body)["score"].get<long>(), acknowledged[p].load()) << "player " << p;
  }
}

TEST(ServerProcess, KillNineDuringABurstOfSubmitsLosesNoAcknowledgedOne) { BurstThenCheck(true); }

TEST(ServerProcess, SigtermDuringABurstStopsCleanlyWithEveryAcknowledgedSubmit) { BurstThenCheck(false); }

TEST(ServerProcess, BadStartsSayWhyAndExitWithAnError) {
  TempDir dir;
  {
    ServerProcess server({"--port", "abc"}, dir / "log1");
    EXPECT_EQ(server.Wait(10'000), 2);
    EXPECT_NE(server.Log().find("--port wants"), std::string::npos) << server.Log();
  }
  {
    ::mkdir((dir / "damaged").c_str(), 0700);
    std::ofstream(dir / "damaged/signing.key") << "short";
    ::chmod((dir / "damaged/signing.key").c_str(), 0600);
    ServerProcess server({"--data-dir", dir / "damaged"}, dir / "log2");
    EXPECT_EQ(server.Wait(10'000), 1);
    EXPECT_NE(server.Log().find("signing key"), std::string::npos) << server.Log();
  }
  {
    // A second server on a port in use is refused (no SO_REUSEPORT sharing the port).
    ServerProcess first({"--data-dir", dir / "first"}, dir / "log4");
    const int port = first.WaitForPort();
    ASSERT_GT(port, 0);
    // ServerProcess puts its own `--port 0` in front of these flags, so this case needs the later
    // --port to count. The separate data dirs leave the port as the only thing in conflict.
    ServerProcess second({"--data-dir", dir / "second", "--port", std::to_string(port)}, dir / "log5");
    EXPECT_EQ(second.Wait(10'000), 1);
    EXPECT_NE(second.Log().find("cannot listen"), std::string::npos) << second.Log();
  }
  {
    ::mkdir((dir / "notastore").c_str(), 0700);
    // Something other than a store sits under the store's name. The start must refuse it and must
    // not replace it with a new one.
    std::ofstream(dir / "notastore/leaderboard.db") << std::string(4096, 'z');
    ServerProcess server({"--data-dir", dir / "notastore"}, dir / "log3");
    EXPECT_EQ(server.Wait(10'000), 1);
    EXPECT_NE(server.Log().find("cannot open the store"), std::string::npos) << server.Log();
    EXPECT_EQ(ReadFile(dir / "notastore/leaderboard.db"), std::string(4096, 'z')) << "left as it was";
  }
}

}  // namespace
}  // namespace mtserver
