#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/VersionServer.h"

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
  testing::VersionServer server;
  server.SetBody(std::string("newestVersion : ") + MERGETIDE_VERSION + "\n");
  // With the leak checker on: the GL driver's and D-Bus's lasting allocations are left out by the game's own list.
  std::string command = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 600x1300x24' " +
                        std::string(MERGETIDE_BINARY) + " --autoplay --seed 2 --frames 1800 --trace trace.jsonl --data-dir data --server " +
                        server.Url() + " > run.log 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir / "trace.jsonl");
  std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("\"event\":\"version_checked\",\"state\":\"OK\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"scene_activated\",\"scene\":\"Main\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"piece_dropped\""), std::string::npos) << "the bot played in the window";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mergetide

namespace mergetide {
namespace {

// A landscape window shows the portrait game in a centred area of its full height and 3/4
// of it wide; the real pointer is mapped into it. 1024 x 768 holds a 576 x 768 screen from
// x 224. The start button stands 200 canvas units below the middle (0.4619 pixels a unit
// on that screen): at window point (512, 476) from the top-left, where the unmapped pointer
// (x 512 on the screen) would miss it.
TEST(WindowRunTest, ALandscapeWindowCentresThePortraitScreenAndMapsThePointerIntoIt) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing (tools/setup.sh installs them)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-landscape-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  {
    std::ofstream script(dir / "play.sh");
    script << "cd '" << dir.string() << "'\n"
           << "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null " << MERGETIDE_BINARY
           << " --size 1024x768 --seconds 16 --trace trace.jsonl --data-dir data > run.log 2>&1 &\n"
           << "game=$!\n"
           // Clicks once a second: the first ones may come before the window is up.
           << "for i in $(seq 12); do sleep 1; xdotool mousemove 512 476 click 1; done\n"
           << "wait $game\n";
  }
  std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" + (dir / "play.sh").string() + "'";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir / "trace.jsonl");
  std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("\"event\":\"game_started\""), std::string::npos) << "the click reached the start button";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mergetide
