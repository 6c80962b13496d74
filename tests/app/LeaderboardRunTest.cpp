#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "server/ServerProcess.h"
#include "server/TempDir.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

using nlohmann::json;

// Seeds whose 900 s of autoplay differ: kStrongSeed's best is above kWeakSeed's, and
// kTwoGamesSeed ends two games in 1200 s.
constexpr int kStrongSeed = 1;
constexpr int kWeakSeed = 2;
constexpr int kTwoGamesSeed = 3;

/// The game binary played headless by its bot against the real leaderboard server, each
/// player in a data dir of its own, the server in another, all under one temp folder.
class LeaderboardRunTest : public ::testing::Test {
 protected:
  // Starts the server with `flags` in a fresh data dir; returns its URL ("" when it did not start).
  std::string StartServer(const std::vector<std::string>& flags) {
    // The game here sends plain scores: the server ranks them as they come. Its run tickets
    // come in a fixed order, so each game is dealt the same pieces at every run.
    std::vector<std::string> all = {"--data-dir", sandbox / "server", "--access-log", "off", "--no-verify",
                                    "--seed", "1"};
    all.insert(all.end(), flags.begin(), flags.end());
    server = std::make_unique<mtserver::ServerProcess>(all, sandbox / "server.log");
    const int port = server->WaitForPort();
    if (port == 0) return "";
    serverPort = port;
    return "http://127.0.0.1:" + std::to_string(port);
  }
  // Runs the game with `args` in the sandbox (its own home), its log in `name`.log and its
  // trace in `name`.jsonl; returns the exit code. A run that hangs is ended after `limit` seconds.
  int Play(const std::string& name, const std::string& args, int limit = 280) const {
    int status = mttest::RunCommand(PlayCommand(name, args), std::chrono::seconds(limit));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The shell command of such a run.
  std::string PlayCommand(const std::string& name, const std::string& args) const {
    return "cd '" + sandbox.Path() + "' && HOME='" + (sandbox / "home") + "' XDG_DATA_HOME='" + (sandbox / "xdg") +
           "' exec " + MERGETIDE_BINARY + " --headless --autoplay " + args + " --trace " + name +
           ".jsonl --data-dir data-" + name + " > " + name + ".log 2>&1";
  }
  // Sets the time of a server started with --clock-file `path`, in seconds.
  static void SetClock(const std::string& path, std::int64_t seconds) {
    std::ofstream(path + ".new") << seconds << "\n";
    std::filesystem::rename(path + ".new", path);
  }
  // The trace lines of one event, in order.
  std::vector<json> Events(const std::string& name, const std::string& event) const {
    std::ifstream in(sandbox / (name + ".jsonl"));
    std::vector<json> found;
    std::string line;
    while (std::getline(in, line)) {
      json parsed = json::parse(line, nullptr, false);
      if (parsed.is_object() && parsed.value("event", "") == event) found.push_back(parsed);
    }
    return found;
  }
  std::string Text(const std::string& file) const {
    std::ifstream in(sandbox / file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The English words of a text key (the offline run is started in English).
  static std::string English(const std::string& key) {
    std::ifstream in(std::string(MERGETIDE_SOURCE_DIR) + "/assets/localization.json");
    json texts = json::parse(in, nullptr, false);
    return texts["texts"][key]["English"];
  }
  // The all-time WorldRecords board as the server has it.
  json TopPage() const {
    httplib::Client client("127.0.0.1", serverPort);
    client.set_read_timeout(10, 0);
    auto answer = client.Get("/v1/leaderboards/WorldRecords?limit=10");
    if (!answer || answer->status != 200) return json();
    return json::parse(answer->body, nullptr, false);
  }
  // Every game's final score (the end panel's, with the pieces cashed in), each taken by the server.
  static void ExpectEveryGameOverSubmitted(const std::vector<json>& overs, const std::vector<json>& submits) {
    ASSERT_FALSE(overs.empty()) << "no end panel in 900 s of autoplay";
    for (const json& over : overs) {
      bool taken = false;
      for (const json& submit : submits) taken = taken || (submit["score"] == over["score"] && submit["ok"] == true);
      EXPECT_TRUE(taken) << "the score " << over["score"] << " was never taken";
    }
  }
  static long Best(const std::vector<json>& overs) {
    long best = 0;
    for (const json& over : overs) best = std::max(best, over["score"].get<long>());
    return best;
  }

  mtserver::TempDir sandbox;
  std::unique_ptr<mtserver::ServerProcess> server;
  int serverPort = 0;
};

TEST_F(LeaderboardRunTest, TwoPlayersSignInSubmitEveryGameOverAndTheLowerBestRanksBelow) {
  const std::string url = StartServer({"--submit-interval", "0"});
  ASSERT_FALSE(url.empty()) << server->Log();
  ASSERT_EQ(Play("strong", "--seed " + std::to_string(kStrongSeed) + " --seconds 900 --server " + url), 0)
      << Text("strong.log");
  ASSERT_EQ(Play("weak", "--seed " + std::to_string(kWeakSeed) + " --seconds 900 --server " + url), 0)
      << Text("weak.log");

  for (const std::string player : {"strong", "weak"}) {
    SCOPED_TRACE(player);
    std::vector<json> logins = Events(player, "login");
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.front()["ok"], true);
    ExpectEveryGameOverSubmitted(Events(player, "end_panel_shown"), Events(player, "score_submitted"));
    EXPECT_FALSE(Events(player, "rank_shown").empty());
  }
  const long strongBest = Best(Events("strong", "end_panel_shown"));
  const long weakBest = Best(Events("weak", "end_panel_shown"));
  ASSERT_GT(strongBest, weakBest) << "pick seeds whose bests differ";
  // Alone on the board the first player is first; the second comes in below it.
  for (const auto& [player, rank] : {std::pair{"strong", 1}, std::pair{"weak", 2}}) {
    const std::vector<json> shown = Events(player, "rank_shown");
    ASSERT_FALSE(shown.empty()) << player << " was never shown a rank";
    EXPECT_EQ(shown.back()["rank"], rank) << player;
  }
  json page = TopPage();
  ASSERT_TRUE(page.is_object()) << server->Log();
  ASSERT_EQ(page["entries"].size(), 2u);
  EXPECT_EQ(page["entries"][0]["score"], strongBest);
  EXPECT_EQ(page["entries"][1]["score"], weakBest);
  EXPECT_EQ(server->Terminate(), 0);
}

TEST_F(LeaderboardRunTest, ASubmitRefusedAsTooSoonIsReportedAndSentOnceMoreAfterRetryAfter) {
  // The server's clock stands still until the test moves it, so the bot's second game over
  // comes within two seconds of the first on that clock, whatever the machine's speed, and is
  // refused. The game waits out Retry-After (2 s) in real time before it sends the score once
  // more; a quarter of a second into that wait the test moves the server's clock past the
  // interval, so the retry is taken, where one sent without waiting would have been refused
  // again. (The test must see the refusal within the rest of the 2 s.)
  constexpr std::int64_t kStart = 1'767'225'600;  // 2026-01-01 00:00 UTC
  const std::string clock = sandbox / "clock";
  SetClock(clock, kStart);
  const std::string url = StartServer({"--submit-interval", "2", "--clock-file", clock});
  ASSERT_FALSE(url.empty()) << server->Log();
  mttest::ChildProcess game(mttest::ChildProcess::Shell(
      PlayCommand("p", "--seed " + std::to_string(kTwoGamesSeed) + " --seconds 1200 --server " + url)));
  const auto refusedSeen = [&] {
    for (const json& submit : Events("p", "score_submitted")) {
      if (submit["ok"] == false) return true;
    }
    return false;
  };
  for (int i = 0; i < 56'000 && game.running() && !refusedSeen(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(refusedSeen()) << "no submit was refused\n" << Text("p.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  SetClock(clock, kStart + 3);
  const std::optional<int> status = game.Wait(std::chrono::seconds(280));
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Text("p.log");
  std::vector<json> submits = Events("p", "score_submitted");
  size_t refused = 0;
  while (refused < submits.size() && submits[refused]["ok"] == true) ++refused;
  ASSERT_LT(refused, submits.size()) << "no submit was refused";
  EXPECT_EQ(submits[refused]["rank"], 0);
  EXPECT_NE(Text("p.log").find("was not ranked"), std::string::npos) << "the refusal is logged";
  // The same score goes exactly once more, after Retry-After on the server's clock too: taken.
  std::vector<json> retries;
  for (size_t i = refused + 1; i < submits.size(); ++i) {
    if (submits[i]["score"] == submits[refused]["score"]) retries.push_back(submits[i]);
  }
  ASSERT_EQ(retries.size(), 1u);
  EXPECT_EQ(retries.front()["ok"], true) << "the retry came before the server's wait was over";
  EXPECT_GT(retries.front()["rank"], 0);
  // The player is still ranked with what the server took.
  EXPECT_FALSE(Events("p", "rank_shown").empty());
  EXPECT_EQ(server->Terminate(), 0);
}

TEST_F(LeaderboardRunTest, WithNoServerTheGameSaysItIsOfflineAndSubmitsNothing) {
  // A port nothing listens on: a server started and stopped again.
  const std::string url = StartServer({});
  ASSERT_FALSE(url.empty()) << server->Log();
  ASSERT_EQ(server->Terminate(), 0);
  // The title never lets an offline player start, so the play scene is started straight away.
  ASSERT_EQ(Play("p", "--seed 2 --language US --scene Main --seconds 400 --server " + url), 0) << Text("p.log");
  std::vector<json> logins = Events("p", "login");
  ASSERT_FALSE(logins.empty());
  for (const json& login : logins) EXPECT_EQ(login["ok"], false);
  for (const json& submit : Events("p", "score_submitted")) EXPECT_EQ(submit["ok"], false);
  EXPECT_TRUE(Events("p", "rank_shown").empty());
  // The end panel says the leaderboard cannot be reached and offers the sign-in again.
  std::vector<json> endLabels;
  for (const json& shown : Events("p", "labels_shown")) {
    if (shown["panel"] == "EndGroup") endLabels.push_back(shown);
  }
  ASSERT_FALSE(endLabels.empty()) << "no game over in 400 s";
  const std::string texts = endLabels.front()["texts"];
  for (const char* key : {"LeaderBoardErrorText", "ReLoginLeaderboard"}) {
    EXPECT_NE(texts.find(English(key)), std::string::npos) << key << " in " << texts;
  }
}

}  // namespace
}  // namespace mergetide
