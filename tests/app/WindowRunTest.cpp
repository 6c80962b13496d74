#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace mergetide {
namespace {

namespace fs = std::filesystem;

bool Have(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The game in a real window on a virtual X display, played by the bot through the pointer.
// It runs for a number of frames, not of seconds, so a busy machine slows it down instead of
// cutting it short before the bot has dropped a piece.
TEST(WindowRunTest, TheGameOpensAWindowPlaysAndClosesCleanlyUnderXvfb) {
  if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-window-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  // With the leak checker on: the GL driver's and D-Bus's lasting allocations are left out by the game's own list.
  std::string command = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 600x1300x24' " +
                        std::string(MERGETIDE_BINARY) + " --autoplay --seed 2 --frames 900 --trace trace.jsonl --data-dir data > run.log 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir / "trace.jsonl");
  std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("\"event\":\"piece_dropped\""), std::string::npos) << "the bot played in the window";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mergetide
