#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "shell/VersionServer.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

/// A sandbox folder to run the game binary in: its own home, data and working folders.
class AutoplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.SetBody(std::string("oldVersion : ") + MERGETIDE_VERSION + "\nnewestVersion : " + MERGETIDE_VERSION + "\n");
    std::string pattern = (fs::temp_directory_path() / "mergetide-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    sandbox = pattern;
    fs::create_directories(sandbox / "home");
  }
  void TearDown() override { fs::remove_all(sandbox); }

  // Runs the game in the sandbox; returns its exit code.
  int Play(const std::string& args) const {
    std::string command = "cd '" + sandbox.string() + "' && HOME='" + (sandbox / "home").string() +
                          "' XDG_DATA_HOME='" + (sandbox / "xdg").string() + "' exec " + MERGETIDE_BINARY + " " + args +
                          " >/dev/null 2>&1";
    int status = mttest::RunCommand(command);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The trace without its "login" lines: sign-in answers arrive at the network's pace, so
  // the frame they land in may differ between two runs.
  static std::string ReadWithoutLogins(const fs::path& path) {
    std::ifstream in(path);
    std::string line, kept;
    while (std::getline(in, line)) {
      if (line.find(R"("event":"login")") == std::string::npos) kept += line + "\n";
    }
    return kept;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path sandbox;
  testing::VersionServer server;  // accepts this build's version
  std::string serverFlag = " --server " + server.Url();

};

TEST_F(AutoplayRunTest, TenMinutesOfPlayEndInAGameOverAndTheEndPanelAndWriteOnlyTheDataDirectory) {
  ASSERT_EQ(Play("--headless --autoplay --seed 1 --seconds 600 --trace trace.jsonl --data-dir data" + serverFlag), 0);
  std::string trace = Read(sandbox / "trace.jsonl");
  EXPECT_NE(trace.find("\"event\":\"version_checked\",\"state\":\"OK\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"game_started\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"game_over\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"end_panel_shown\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"best_score_stored\""), std::string::npos);

  // Nothing but the trace and the data directory appeared.
  std::vector<std::string> made;
  for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
    made.push_back(fs::relative(entry.path(), sandbox).string());
  }
  std::sort(made.begin(), made.end());
  for (const std::string& path : made) {
    bool allowed = path == "home" || path == "trace.jsonl" || path == "data" || path.rfind("data/", 0) == 0;
    EXPECT_TRUE(allowed) << "written outside the data directory: " << path;
  }
}

TEST_F(AutoplayRunTest, TheSameSeedGivesTheSameTrace) {
  ASSERT_EQ(Play("--headless --autoplay --seed 5 --seconds 45 --trace a.jsonl --data-dir da" + serverFlag), 0);
  ASSERT_EQ(Play("--headless --autoplay --seed 5 --seconds 45 --trace b.jsonl --data-dir db" + serverFlag), 0);
  std::string a = ReadWithoutLogins(sandbox / "a.jsonl");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, ReadWithoutLogins(sandbox / "b.jsonl"));
  ASSERT_EQ(Play("--headless --autoplay --seed 6 --seconds 45 --trace c.jsonl --data-dir dc" + serverFlag), 0);
  EXPECT_NE(a, ReadWithoutLogins(sandbox / "c.jsonl"));
}

// The game's own draws of a trace: the pieces handed out and the pitches effects played at.
std::string Draws(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line, draws;
  for (std::string event : {"piece_handed_out", "sfx_played", "music_started"}) {
    lines.clear();
    lines.seekg(0);
    while (std::getline(lines, line)) {
      if (line.find("\"event\":\"" + event + "\"") == std::string::npos) continue;
      draws += line.substr(line.find("\"event\"")) + "\n";
    }
  }
  return draws;
}

TEST_F(AutoplayRunTest, LaunchesWithoutASeedDealOtherGames) {
  // Two launches, each with fresh data, offline straight into play: without --seed the pieces,
  // the splash pitches and the songs differ.
  const std::string run = " --headless --autoplay --scene Main --seconds 40 --server http://127.0.0.1:9";
  ASSERT_EQ(Play("--trace a.jsonl --data-dir da" + run), 0);
  ASSERT_EQ(Play("--trace b.jsonl --data-dir db" + run), 0);
  const std::string a = Draws(Read(sandbox / "a.jsonl"));
  ASSERT_NE(a.find("piece_handed_out"), std::string::npos);
  EXPECT_NE(a, Draws(Read(sandbox / "b.jsonl")));
  // With a seed, two launches draw alike.
  ASSERT_EQ(Play("--seed 9 --trace c.jsonl --data-dir dc" + run), 0);
  ASSERT_EQ(Play("--seed 9 --trace d.jsonl --data-dir dd" + run), 0);
  EXPECT_EQ(Draws(Read(sandbox / "c.jsonl")), Draws(Read(sandbox / "d.jsonl")));
}

TEST_F(AutoplayRunTest, AnUnwritableTraceIsAClearErrorBeforeAnythingRuns) {
  // A path that cannot be used is exit code 1 (2 is for a bad flag).
  EXPECT_EQ(Play("--headless --seconds 1 --trace /nonexistent-dir/t.jsonl --data-dir data"), 1);
}

}  // namespace
}  // namespace mergetide

namespace mergetide {
namespace {

class AutoplaySizeTest : public AutoplayRunTest, public ::testing::WithParamInterface<const char*> {};

// Counts the lines of one event in a trace.
int Count(const std::string& trace, const std::string& event) {
  const std::string needle = "\"event\":\"" + event + "\"";
  int count = 0;
  for (auto at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++count;
  return count;
}

TEST_P(AutoplaySizeTest, AGameEndsAndTheWayBackStartsAnotherOnThisScreen) {
  ASSERT_EQ(Play(std::string("--headless --autoplay --seed 1 --seconds 900 --trace trace.jsonl --data-dir data --size ") +
                 GetParam() + serverFlag),
            0);
  const std::string trace = Read(sandbox / "trace.jsonl");
  EXPECT_GE(Count(trace, "game_over"), 1);
  EXPECT_GE(Count(trace, "end_panel_shown"), 1);
  // The bot went back to the title from the end panel, touched it again, and a second game started.
  EXPECT_GE(Count(trace, "scene_activated"), 3);
  EXPECT_LT(trace.find("\"event\":\"end_panel_shown\""), trace.rfind("\"scene\":\"Title\""));
  EXPECT_GE(Count(trace, "game_started"), 2);
  EXPECT_LT(trace.find("\"event\":\"end_panel_shown\""), trace.rfind("\"event\":\"game_started\""));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AutoplaySizeTest, ::testing::Values("1080x2400", "1536x2048", "2048x1536"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mergetide
