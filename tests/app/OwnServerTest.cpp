// The game's own server: found in its prefix, started as the game's child when nothing else
// is there, shared with a second game, and gone when the game is.
#include "app/OwnServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BuildPaths.h"
#include "support/ChildProcess.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process ids whose command line mentions `text`.
std::vector<pid_t> ProcessesMentioning(const std::string& text) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = Read(entry.path() / "cmdline");
    for (char& c : line) c = c == '\0' ? ' ' : c;
    if (line.find(text) != std::string::npos && line.find("mergetide") != std::string::npos) {
      found.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return found;
}

// The lines of a trace that the game's own play makes: what the network answers (sign-in,
// verdicts, ranks) comes at the server's pace, which a loaded machine slows.
std::string PlayOf(const std::string& trace) {
  static const char* const kPlay[] = {"\"piece_handed_out\"", "\"piece_dropped\"", "\"merge\"", "\"score_changed\"",
                                      "\"game_over\"", "\"game_started\"", "\"end_panel_shown\"", "\"version_checked\""};
  std::istringstream lines(trace);
  std::string line, kept;
  while (std::getline(lines, line)) {
    for (const char* event : kPlay) {
      if (line.find(std::string("\"event\":") + event) != std::string::npos) kept += line + "\n";
    }
  }
  return kept;
}

// Waits up to `seconds` for `done`.
template <typename Condition>
bool WaitFor(double seconds, Condition done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

class OwnServerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (OwnServer::Answers(OwnServer::defaultUrl)) {
      GTEST_SKIP() << "a server answers at " << OwnServer::defaultUrl << " on this machine; the game would use it";
    }
    std::string pattern = (fs::temp_directory_path() / "mergetide-own-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    sandbox = pattern;
  }
  void TearDown() override {
    for (pid_t pid : ProcessesMentioning(sandbox.string())) ::kill(pid, SIGKILL);
    if (!sandbox.empty()) fs::remove_all(sandbox);
  }
  // Runs the game to its end; its exit code, its standard error in `errors`.
  int Play(const std::string& args, std::string& errors) const {
    const std::string command = "cd '" + sandbox.string() + "' && ALSOFT_DRIVERS=null " + MERGETIDE_BINARY + " " +
                                args + " > out.txt 2> err.txt";
    const int status = mttest::RunCommand(command);
    errors = Read(sandbox / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Starts the game in the background.
  std::unique_ptr<mttest::ChildProcess> Launch(const std::vector<std::string>& args, const std::string& errorsName) const {
    mttest::ChildProcess::Options options;
    options.argv = {MERGETIDE_BINARY};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.directory = sandbox.string();
    options.stderrPath = (sandbox / errorsName).string();
    return std::make_unique<mttest::ChildProcess>(std::move(options));
  }
  // The pid the address file of the game data `data` names (0 while there is none).
  pid_t ServerPidIn(const std::string& data) const {
    std::ifstream file(sandbox / data / "server" / "address");
    std::string url, pid;
    if (!std::getline(file, url) || !std::getline(file, pid) || pid.empty()) return 0;
    return static_cast<pid_t>(std::stol(pid));
  }

  fs::path sandbox;
};

TEST(OwnServer, TheServerIsLookedForInTheGamesPrefixThenItsBuildFolderThenOnThePath) {
  const fs::path root = fs::temp_directory_path() / ("mergetide-places-" + std::to_string(::getpid()));
  fs::create_directories(root / "games");
  const auto installed = OwnServer::Places((root / "games").string(), "/usr/local/bin:relative/bin::/opt/x");
  const std::vector<std::string> expected = {(root / "bin/mergetide-server").string(),
                                             (root / "sbin/mergetide-server").string(),
                                             (root / "lib/mergetide/mergetide-server").string(),
                                             "/usr/local/bin/mergetide-server", "/opt/x/mergetide-server"};
  EXPECT_EQ(installed, expected) << "relative and empty PATH entries are never looked in";

  // A build folder (its source tree's note beside the game) has the build's own server.
  std::ofstream(root / "games" / "mergetide-source-tree.txt") << "/src\n";
  const auto built = OwnServer::Places((root / "games").string(), "");
  ASSERT_EQ(built.size(), 4u);
  EXPECT_EQ(built[3], (root / "games/mergetide-server").string());

  // The first executable file wins; a file without the execute bit is passed over.
  fs::create_directories(root / "sbin");
  fs::create_directories(root / "lib/mergetide");
  std::ofstream(root / "sbin/mergetide-server") << "not runnable";
  std::ofstream(root / "lib/mergetide/mergetide-server") << "#!/bin/sh\n";
  fs::permissions(root / "lib/mergetide/mergetide-server", fs::perms::owner_all);
  EXPECT_EQ(OwnServer::FindProgram((root / "games").string(), ""), (root / "lib/mergetide/mergetide-server").string());
  fs::remove_all(root);
  EXPECT_FALSE(OwnServer::FindProgram((root / "games").string(), "").has_value());
}

TEST_F(OwnServerRunTest, AGameWithoutAServerPlaysThroughItsOwnAndTakesItAwayAtTheEnd) {
  std::string errors;
  ASSERT_EQ(Play("--headless --autoplay --seed 5 --seconds 600 --trace a.jsonl --data-dir a", errors), 0) << errors;
  EXPECT_NE(errors.find("started its own server"), std::string::npos) << errors;
  const std::string trace = Read(sandbox / "a.jsonl");
  EXPECT_NE(trace.find(R"("event":"version_checked","state":"OK")"), std::string::npos) << trace.substr(0, 2000);
  EXPECT_NE(trace.find(R"("event":"game_started")"), std::string::npos);
  EXPECT_NE(trace.find(R"("event":"replay_verified","ok":true)"), std::string::npos);
  EXPECT_NE(trace.find(R"("event":"score_submitted")"), std::string::npos);
  EXPECT_EQ(trace.find(R"("event":"score_submitted","score":0)"), std::string::npos);
  EXPECT_NE(trace.find(R"(,"ok":true,"rank":1})"), std::string::npos) << "a verified score, ranked first";
  // Its data is under the game's, and nothing of it runs on.
  EXPECT_TRUE(fs::exists(sandbox / "a/server/leaderboard.db"));
  EXPECT_FALSE(fs::exists(sandbox / "a/server/address"));
  EXPECT_NE(Read(sandbox / "a/server/server.log").find("stopping on SIGTERM"), std::string::npos);
  EXPECT_TRUE(ProcessesMentioning((sandbox / "a").string()).empty());

  // The same seed plays the same game against a fresh own server.
  ASSERT_EQ(Play("--headless --autoplay --seed 5 --seconds 600 --trace b.jsonl --data-dir b", errors), 0) << errors;
  EXPECT_EQ(PlayOf(Read(sandbox / "b.jsonl")), PlayOf(trace));
}

TEST_F(OwnServerRunTest, AKilledGameTakesItsServerWithItAndASecondGameSharesTheFirstOnesServer) {
  auto first = Launch({"--headless", "--seconds", "100000", "--data-dir", "d"}, "first.txt");
  ASSERT_TRUE(WaitFor(30, [&] { return ServerPidIn("d") > 0; })) << Read(sandbox / "first.txt");
  const pid_t server = ServerPidIn("d");

  // A second game on the same data uses that server, and leaves it running when it ends.
  std::string errors;
  ASSERT_EQ(Play("--headless --frames 300 --trace second.jsonl --data-dir d", errors), 0) << errors;
  EXPECT_NE(errors.find("uses the server another game started"), std::string::npos) << errors;
  EXPECT_NE(Read(sandbox / "second.jsonl").find(R"("state":"OK")"), std::string::npos);
  EXPECT_EQ(::kill(server, 0), 0) << "the first game's server still runs";

  // Killed outright, the first game takes its server with it.
  first->Signal(SIGKILL);
  first->Wait(std::chrono::seconds(10));
  EXPECT_TRUE(WaitFor(15, [&] { return ProcessesMentioning((sandbox / "d").string()).empty(); }))
      << "the server outlived the game that started it";
}

TEST_F(OwnServerRunTest, ANamedServerOrOwnServerOffStartsNoServer) {
  const std::pair<const char*, const char*> cases[] = {
      {"--server http://127.0.0.1:9", "NoInternet"},
      {"--own-server off", "NoInternet"},
      {"--own-server=off --server=http://127.0.0.1:9", "NoInternet"},
  };
  for (const auto& [flags, state] : cases) {
    std::string errors;
    fs::remove_all(sandbox / "n");
    ASSERT_EQ(Play(std::string("--headless --autoplay --frames 900 --trace n.jsonl --data-dir n ") + flags, errors), 0)
        << errors;
    EXPECT_EQ(errors.find("own server"), std::string::npos) << flags << ": " << errors;
    EXPECT_NE(Read(sandbox / "n.jsonl").find(std::string(R"("state":")") + state + "\""), std::string::npos) << flags;
    EXPECT_FALSE(fs::exists(sandbox / "n/server")) << flags;
  }
}

}  // namespace
}  // namespace mergetide
