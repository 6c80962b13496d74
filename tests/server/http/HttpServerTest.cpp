// The HTTP layer under the oldest attacks: slow and idle connections by the hundred, requests
// pipelined in one write, one address opening more than its share, and a stop among them all.
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <vector>

#include "RawConnection.h"
#include "TempDir.h"
#include "TestServer.h"

namespace mtserver {
namespace {

ServerConfig Config(std::size_t perAddress, int headerSeconds = 10) {
  ServerConfig config;
  config.verify = false;
  config.limits = AbuseSettings{0, 0, 0};
  config.connectionsPerAddress = perAddress;
  config.headerSeconds = headerSeconds;
  return config;
}

// The status codes of the answers in `bytes`, in order.
std::vector<int> Statuses(const std::string& bytes) {
  std::vector<int> statuses;
  static const std::regex StatusLine("HTTP/1\\.1 (\\d{3}) ");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), StatusLine); it != std::sregex_iterator(); ++it) {
    statuses.push_back(std::stoi((*it)[1]));
  }
  return statuses;
}

// One GET from `from`, answered whole: its status (0 when no answer came).
int GetFrom(int port, const char* from, const std::string& path) {
  RawConnection client(port, from);
  if (!client.Open() || !client.Send("GET " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n")) return 0;
  const std::vector<int> statuses = Statuses(client.ReadToEnd());
  return statuses.size() == 1 ? statuses[0] : 0;
}

TEST(HttpServerTest, TwentyPipelinedRequestsGetTwentyAnswersInOrder) {
  TempDir dir;
  TestServer server(dir.Path(), Config(256));
  ASSERT_TRUE(server.Up());
  // Three kinds of answer in a pattern, so an answer out of place or lost shows.
  const struct {
    std::string path;
    int status;
  } kinds[] = {{"/healthz", 200}, {"/no/such/path", 404}, {"/v1/leaderboards/WorldRecords?limit=0", 400}};
  std::string requests;
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) {
    const auto& kind = kinds[i % 3];
    requests += "GET " + kind.path + " HTTP/1.1\r\nHost: t\r\n" + (i == 19 ? "Connection: close\r\n" : "") + "\r\n";
    expected.push_back(kind.status);
  }
  RawConnection client(server.Port());
  ASSERT_TRUE(client.Send(requests));
  const std::string answers = client.ReadToEnd();
  EXPECT_EQ(Statuses(answers), expected) << answers.substr(0, 600);
  EXPECT_TRUE(client.ClosedByPeer()) << "the last asked to close";
}

TEST(HttpServerTest, HundredsOfSlowAndIdleConnectionsLeaveAnotherClientServed) {
  TempDir dir;
  ServerConfig config = Config(0);
  config.threads = 4;  // far fewer threads than connections: a waiting connection must hold none
  TestServer server(dir.Path(), config);
  ASSERT_TRUE(server.Up());
  std::vector<RawConnection> attackers;
  for (int i = 0; i < 400; ++i) {
    attackers.emplace_back(server.Port(), "127.0.0.1");
    ASSERT_TRUE(attackers.back().Open()) << i;
    // Every other one starts a request and never finishes it; the rest send nothing.
    if (i % 2 == 0) {
      ASSERT_TRUE(attackers.back().Send("GET /healthz HTTP/1.1\r\nHost: "));
    }
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetFrom(server.Port(), "127.0.0.2", "/healthz"), 200) << i;
  // A kept-alive client among them is answered request after request.
  RawConnection kept(server.Port(), "127.0.0.2");
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(kept.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n"));
    const std::string answer = kept.ReadUntil([](const std::string& got) { return got.find("\"ok\"}") != std::string::npos; });
    EXPECT_EQ(Statuses(answer), std::vector<int>{200}) << i;
  }
}

TEST(HttpServerTest, AHeaderThatDoesNotArriveInTimeClosesItsConnection) {
  TempDir dir;
  TestServer server(dir.Path(), Config(256, 1));
  ASSERT_TRUE(server.Up());
  RawConnection slow(server.Port());
  RawConnection silent(server.Port());
  ASSERT_TRUE(slow.Send("GET /heal"));
  // A byte now and then does not hold the deadline off.
  for (int i = 0; i < 4 && !slow.ClosedByPeer(); ++i) {
    slow.Send("t");
    slow.ReadToEnd(400);
  }
  EXPECT_EQ(slow.ReadToEnd(10'000), "") << "closed without an answer";
  EXPECT_TRUE(slow.ClosedByPeer());
  EXPECT_EQ(silent.ReadToEnd(10'000), "");
  EXPECT_TRUE(silent.ClosedByPeer());
  EXPECT_EQ(GetFrom(server.Port(), "127.0.0.1", "/healthz"), 200) << "a whole request in time is answered";
}

TEST(HttpServerTest, OneAddressGetsItsCapOfConnectionsAndOthersKeepTheirs) {
  TempDir dir;
  TestServer server(dir.Path(), Config(5));
  ASSERT_TRUE(server.Up());
  std::vector<RawConnection> held;
  for (int i = 0; i < 5; ++i) held.emplace_back(server.Port(), "127.0.0.1");
  // The kernel accepts the sixth; the server closes it before it reads a byte.
  RawConnection over(server.Port(), "127.0.0.1");
  over.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_EQ(Statuses(over.ReadToEnd()), std::vector<int>{});
  EXPECT_TRUE(over.ClosedByPeer());
  EXPECT_EQ(GetFrom(server.Port(), "127.0.0.2", "/healthz"), 200) << "another address is not counted with it";
  // The cap is of connections open: one closed makes room for one more.
  held.pop_back();
  int status = 0;
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    status = GetFrom(server.Port(), "127.0.0.1", "/healthz");
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the close is seen a moment later
  }
  EXPECT_EQ(status, 200);
}

TEST(HttpServerTest, AStopClosesIdleAndSlowConnectionsAtOnce) {
  TempDir dir;
  ServerConfig config = Config(0, 600);  // a deadline far past the test: only the stop can end them
  TestServer server(dir.Path(), config);
  ASSERT_TRUE(server.Up());
  std::vector<RawConnection> waiting;
  for (int i = 0; i < 200; ++i) {
    waiting.emplace_back(server.Port());
    if (i % 2 == 0) waiting.back().Send("GET /healthz HTTP/1.1\r\n");
  }
  // A kept-alive connection that was answered once is idle too.
  RawConnection kept(server.Port());
  kept.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_EQ(Statuses(kept.ReadUntil([](const std::string& got) { return got.find("\"ok\"}") != std::string::npos; })),
            std::vector<int>{200});
  auto stopped = std::async(std::launch::async, [&] { server.Stop(); });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "the stop waited for connections that would never finish";
  for (RawConnection& connection : waiting) {
    connection.ReadToEnd(2000);
    EXPECT_TRUE(connection.ClosedByPeer());
  }
  kept.ReadToEnd(2000);
  EXPECT_TRUE(kept.ClosedByPeer());
}

}  // namespace
}  // namespace mtserver
