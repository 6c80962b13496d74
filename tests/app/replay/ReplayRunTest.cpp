#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/replay/SimulationId.h"
#include "app/replay/ReplayCodec.h"
#include "shell/VersionServer.h"
#include "store/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

// Whole runs of the game binary: an autoplay game recorded, then played back headless.
// The bot starts straight in the play scene and plays until its first game has ended.
class ReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mergetide-replay-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    sandbox = pattern;
    server.SetBody(std::string("newestVersion : ") + MERGETIDE_VERSION + "\n");
  }
  void TearDown() override { fs::remove_all(sandbox); }

  // Runs the game in the sandbox; returns its exit code, with its error output in `errors`.
  int Play(const std::string& args) {
    std::string command = "cd '" + sandbox.string() + "' && HOME='" + sandbox.string() + "' exec " + MERGETIDE_BINARY +
                          " " + args + " >/dev/null 2>errors.txt";
    int status = mttest::RunCommand(command);
    errors = Read(sandbox / "errors.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The trace lines from the first game_started to the first end_panel_shown after it, but
  // the leaderboard's answers, which come at the network's pace (a playback has no server).
  static std::string FirstGame(const std::string& trace) {
    auto start = trace.find("{\"frame\"", trace.rfind('\n', trace.find("\"event\":\"game_started\"")) + 1);
    auto endEvent = trace.find("\"event\":\"end_panel_shown\"", start);
    if (start == std::string::npos || endEvent == std::string::npos) return {};
    std::istringstream lines(trace.substr(start, trace.find('\n', endEvent) + 1 - start));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      const bool network = line.find("\"event\":\"login\"") != std::string::npos ||
                           line.find("\"event\":\"score_submitted\"") != std::string::npos ||
                           line.find("\"event\":\"rank_shown\"") != std::string::npos;
      if (!network) kept += line + "\n";
    }
    return kept;
  }
  // Records seed 5's first game at `size` (and `safeArea`, if any); returns the replay's bytes.
  std::string Record(const std::string& extra) {
    EXPECT_EQ(Play("--headless --autoplay --seed 5 --seconds 900 --scene Main --data-dir data --trace recorded.jsonl --server " +
                   server.Url() + " " + extra),
              0)
        << errors;
    std::string bytes;
    std::string error;
    EXPECT_EQ(mt::AtomicFile::Read((sandbox / "data/replays/0001.mtreplay").string(), bytes, error),
              mt::AtomicFile::ReadStatus::Read);
    return bytes;
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(mt::AtomicFile::Write((sandbox / name).string(), bytes));
  }
  static std::string Reencoded(const std::string& bytes, void (*change)(Replay&)) {
    Replay replay;
    std::string problem;
    EXPECT_TRUE(ReplayCodec::Decode(bytes, replay, problem)) << problem;
    change(replay);
    return ReplayCodec::Encode(replay);
  }

  fs::path sandbox;
  std::string errors;
  testing::VersionServer server;  // accepts this build's version, so the bot gets past the title
};

TEST_F(ReplayRunTest, APlaybackGivesTheRecordedGamesTraceByteForByte) {
  const std::string bytes = Record("");
  const std::string recorded = FirstGame(Read(sandbox / "recorded.jsonl"));
  ASSERT_NE(recorded.find("end_panel_shown"), std::string::npos);
  EXPECT_NE(Read(sandbox / "recorded.jsonl").find("\"event\":\"replay_recorded\",\"file\":\"0001.mtreplay\""),
            std::string::npos);
  EXPECT_TRUE(fs::exists(sandbox / "data/replays/best.mtreplay"));

  ASSERT_EQ(Play("--headless --replay data/replays/0001.mtreplay --trace played.jsonl"), 0) << errors;
  const std::string played = Read(sandbox / "played.jsonl");
  EXPECT_EQ(FirstGame(played), recorded);
  EXPECT_NE(played.find("\"event\":\"replay_verified\",\"ok\":true"), std::string::npos);
}

TEST_F(ReplayRunTest, AnotherScreenSizeAndSafeAreaPlayBackTheSame) {
  Record("--size 720x1280 --safe-area 0,60,720,1160");
  const std::string recorded = FirstGame(Read(sandbox / "recorded.jsonl"));
  ASSERT_NE(recorded.find("end_panel_shown"), std::string::npos);
  ASSERT_EQ(Play("--headless --replay data/replays/0001.mtreplay --trace played.jsonl"), 0) << errors;
  EXPECT_EQ(FirstGame(Read(sandbox / "played.jsonl")), recorded);
}

TEST_F(ReplayRunTest, DamageAndAnotherBuildAreRefusedBeforeAnythingPlays) {
  // A replay of this build; refusals come before its frames would matter.
  Replay replay;
  replay.buildId = kSimulationId;
  replay.leadIn = 1;
  replay.frames.resize(400);
  for (std::size_t i = 0; i < replay.frames.size(); ++i) replay.frames[i].pointer = {10.0f + static_cast<float>(i), 300};
  const std::string bytes = ReplayCodec::Encode(replay);

  // One pointer sample moved, the old checksum kept: refused before anything plays.
  std::string moved = Reencoded(bytes, [](Replay& r) { r.frames[r.frames.size() / 2].pointer.x += 40; });
  moved.replace(moved.size() - 4, 4, bytes.substr(bytes.size() - 4));
  Write("moved.mtreplay", moved);
  EXPECT_EQ(Play("--headless --replay moved.mtreplay"), 1);
  EXPECT_NE(errors.find("checksum"), std::string::npos) << errors;

  // Another build's replay.
  Write("other.mtreplay", Reencoded(bytes, [](Replay& r) { r.buildId = "0.0.1 0123456789ab GNU-1 x86_64 Release []"; }));
  EXPECT_EQ(Play("--headless --replay other.mtreplay --trace other.jsonl"), 1);
  EXPECT_NE(errors.find("another build"), std::string::npos) << errors;
  EXPECT_NE(Read(sandbox / "other.jsonl").find("\"reason\":\"version_unknown\""), std::string::npos);

  // Not a replay at all, and no file.
  Write("junk.mtreplay", "not a replay");
  EXPECT_EQ(Play("--headless --replay junk.mtreplay"), 1);
  EXPECT_NE(errors.find("damaged"), std::string::npos) << errors;
  EXPECT_EQ(Play("--headless --replay missing.mtreplay"), 1);
  EXPECT_NE(errors.find("no replay"), std::string::npos) << errors;
}

TEST_F(ReplayRunTest, AChangedGameIsCaughtByPlayingItAgain) {
  const std::string bytes = Record("");

  // A changed seed, with a checksum made to match: the game played again is another game.
  Write("seed.mtreplay", Reencoded(bytes, [](Replay& r) { r.random.state ^= 0x5555; }));
  EXPECT_EQ(Play("--headless --replay seed.mtreplay --trace seed.jsonl"), 1);
  EXPECT_NE(Read(sandbox / "seed.jsonl").find("\"reason\":\"replay_mismatch\""), std::string::npos);

  // Frames cut off the end: the end panel never comes.
  Write("cut.mtreplay", Reencoded(bytes, [](Replay& r) { r.frames.resize(r.frames.size() / 3); }));
  EXPECT_EQ(Play("--headless --replay cut.mtreplay"), 1);
  EXPECT_NE(errors.find("had not reached its end panel"), std::string::npos) << errors;

  // A claimed score one above the game's.
  Write("score.mtreplay", Reencoded(bytes, [](Replay& r) { r.score += 1; }));
  EXPECT_EQ(Play("--headless --replay score.mtreplay"), 1);
  EXPECT_NE(errors.find("ended with"), std::string::npos) << errors;
}

}  // namespace
}  // namespace mergetide
