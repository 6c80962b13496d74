#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/ReplayCodec.h"
#include "platform/services/FakeLeaderboardServer.h"
#include "store/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;
using mt::testing::FakeLeaderboardServer;

// Seed 5's bot, dealt the fake server's first ticket, ends its first game within 520 s; the run
// ends soon after its score is decided.
constexpr const char* kFirstGame = "--headless --autoplay --seed 5 --seconds 520 --scene Main";

// Whole headless runs of the game binary against a small verifying server on 127.0.0.1:
// the game's replay goes up with its score, and the score counts once the run is decided.
class VerifiedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mergetide-verified-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    sandbox = pattern;
  }
  void TearDown() override { fs::remove_all(sandbox); }

  // The command that runs the game in the sandbox against `server`, its data in data-`name`,
  // its trace in `name`.jsonl.
  std::string Command(const std::string& name, const FakeLeaderboardServer& server) const {
    return "exec " + std::string(MERGETIDE_BINARY) + " " + kFirstGame + " --data-dir data-" + name +
           " --trace " + name + ".jsonl --server " + server.Url() + " >/dev/null 2>" + name + ".log";
  }
  // Runs the commands side by side in the sandbox; true when every one exited with 0 (a run
  // that hangs is ended after 280 s).
  bool RunTogether(const std::vector<std::string>& commands) const {
    std::string script = "cd '" + sandbox.string() + "' && HOME='" + sandbox.string() + "' && export HOME; ok=0";
    for (std::size_t i = 0; i < commands.size(); ++i) script += "; (" + commands[i] + ") & p" + std::to_string(i) + "=$!";
    for (std::size_t i = 0; i < commands.size(); ++i) script += "; wait $p" + std::to_string(i) + " || ok=1";
    script += "; exit $ok";
    return mttest::RunCommand(script, std::chrono::seconds(280)) == 0;
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(sandbox / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path sandbox;
};

TEST_F(VerifiedRunTest, TheGameIsUploadedAndItsScoreCountsOnceVerifiedWithNoSecretInTheReplay) {
  // Two devices, each on a server of its own: other secrets, the same game.
  FakeLeaderboardServer first, second;
  for (FakeLeaderboardServer* server : {&first, &second}) {
    server->SetVerifying(true);
    server->SetRunScript({"queued", "verifying", "verified"});
  }
  ASSERT_TRUE(RunTogether({Command("a", first), Command("b", second)})) << Read("a.log") << Read("b.log");

  const std::string trace = Read("a.jsonl");
  EXPECT_EQ(trace, Read("b.jsonl")) << "a seeded headless run gives the same trace, the server's checks included";
  const auto verified = trace.find(R"("event":"replay_verified","ok":true,"reason":"")");
  ASSERT_NE(verified, std::string::npos) << trace;
  EXPECT_NE(trace.find(R"("event":"score_submitted","score":1737,"ok":true,"rank":1)", verified), std::string::npos);
  EXPECT_EQ(trace.find(R"("event":"score_submitted","score":1737,"ok":false)"), std::string::npos);

  // The upload is the replay file byte for byte, and both devices wrote the same bytes.
  const std::string bytes = Read("data-a/replays/0001.mtreplay");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, Read("data-b/replays/0001.mtreplay"));
  ASSERT_EQ(first.runs().size(), 1u);
  EXPECT_EQ(first.runs()[0].bytes, bytes);
  EXPECT_EQ(first.runs()[0].score, 1737);
  EXPECT_EQ(first.runs()[0].ticket, "ticket1") << "the upload names the ticket the game was dealt with";
  EXPECT_EQ(first.PlayerById("p1001").best, 1737);

  // Neither the device secret nor the name tied to it is anywhere in the replay.
  Replay replay;
  std::string problem;
  ASSERT_TRUE(ReplayCodec::Decode(bytes, replay, problem)) << problem;
  const std::string secret = first.secrets().at("p1001");
  const std::string name = first.PlayerById("p1001").name;
  ASSERT_EQ(secret.size(), 64u);
  for (const ReplayValues* store : {&replay.preferences, &replay.securePreferences}) {
    for (const auto& [key, value] : *store) {
      if (const std::string* text = std::get_if<std::string>(&value)) {
        EXPECT_EQ(text->find(secret), std::string::npos) << key;
        EXPECT_NE(*text, name) << key;
      }
    }
  }
  EXPECT_EQ(bytes.find(secret), std::string::npos);

  // And the replay still plays back as it was recorded.
  ASSERT_EQ(mttest::RunCommand("cd '" + sandbox.string() + "' && exec " + MERGETIDE_BINARY +
                               " --headless --replay data-a/replays/0001.mtreplay --trace played.jsonl >/dev/null 2>&1"),
            0);
  EXPECT_NE(Read("played.jsonl").find(R"("event":"replay_verified","ok":true)"), std::string::npos);
}

}  // namespace
}  // namespace mergetide
