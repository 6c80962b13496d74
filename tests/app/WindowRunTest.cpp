#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "shell/VersionServer.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

bool Have(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return mttest::RunCommand(command) == 0;
}

// The game in a real window on a virtual X display, played by the bot through the pointer.
// It runs for a number of frames, not of seconds, so a busy machine slows it down instead of
// cutting it short before the bot has dropped a piece.
TEST(WindowRunTest, TheGameOpensAWindowPlaysAndClosesCleanlyUnderXvfb) {
  if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-window-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  testing::VersionServer server;
  server.SetBody(std::string("newestVersion : ") + MERGETIDE_VERSION + "\n");
  // With the leak checker on: the GL driver's and D-Bus's lasting allocations are left out by the game's own list.
  mttest::VirtualDisplay display(dir.string(), "600x1300x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  std::string command = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=null DISPLAY=" + display.display() + " exec " +
                        std::string(MERGETIDE_BINARY) + " --autoplay --seed 2 --frames 1800 --trace trace.jsonl --data-dir data --server " +
                        server.Url() + " > run.log 2>&1";
  int status = mttest::RunCommand(command);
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
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (tools/setup.sh installs them)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-landscape-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  {
    std::ofstream script(dir / "play.sh");
    script << "cd '" << dir.string() << "'\n"
           << "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null " << MERGETIDE_BINARY
           << " --scene Main --size 1024x768 --seconds 16 --trace trace.jsonl --data-dir data > run.log 2>&1 &\n"
           << "game=$!\n"
           // Clicks once a second: the first ones may come before the window is up.
           << "for i in $(seq 12); do sleep 1; xdotool mousemove 512 476 click 1; done\n"
           << "wait $game\n";
  }
  mttest::VirtualDisplay display(dir.string(), "1024x768x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  std::string command = "DISPLAY=" + display.display() + " exec bash '" + (dir / "play.sh").string() + "'";
  int status = mttest::RunCommand(command);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir / "trace.jsonl");
  std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("\"event\":\"game_started\""), std::string::npos) << "the click reached the start button";
  fs::remove_all(dir);
}

// The loudest sample of a WAV file of 16-bit or 32-bit float samples, 0 to 1 (-1 when it is not one).
double LoudestSample(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
    const std::size_t size = u32(at + 4), body = at + 8;
    if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16) bits = static_cast<unsigned char>(bytes[body + 14]);
    if (bytes.compare(at, 4, "data") != 0 || (bits != 16 && bits != 32)) continue;
    double loudest = 0;
    for (std::size_t i = body; i + bits / 8 <= std::min(bytes.size(), body + size); i += bits / 8) {
      double sample = 0;
      if (bits == 16) {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + i, 2);
        sample = v / 32768.0;
      } else {
        float v = 0;
        std::memcpy(&v, bytes.data() + i, 4);
        sample = v;
      }
      loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
  }
  return -1;
}

// The sound device opens beside the window; with one there, the title's music is heard. OpenAL
// Soft's wave driver is the device: it writes what it plays to a file.
TEST(WindowRunTest, AWindowRunPlaysItsSoundIntoTheDevice) {
  if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-sound-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << (dir / "heard.wav").string() << "\n";
  mttest::VirtualDisplay display(dir.string(), "600x1300x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  std::string command = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=wave ALSOFT_CONF='" + (dir / "alsoft.conf").string() +
                        "' DISPLAY=" + display.display() + " exec " + std::string(MERGETIDE_BINARY) +
                        " --frames 240 --data-dir data --server http://127.0.0.1:9 > run.log 2>&1";
  int status = mttest::RunCommand(command);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(LoudestSample(dir / "heard.wav"), 0.01) << "the title's music reached the device";
  fs::remove_all(dir);
}

// Opening the window forks nothing (where no desktop bus runs, none is started for it), so the
// painters and the sound device may work beside it: a process forked while other threads hold
// an allocator's lock can hang before it runs its program.
TEST(WindowRunTest, AWindowStartForksNothing) {
  if (!Have("Xvfb") || !Have("strace")) GTEST_SKIP() << "Xvfb or strace is missing (tools/setup.sh installs them)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-forks-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  // No bus for the game to find: it would be started for it. The leak checker does not run under strace.
  mttest::VirtualDisplay display(dir.string(), "600x1300x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  std::string command = "cd '" + dir.string() + "' && exec env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR " +
                        "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null DISPLAY=" + display.display() + " " +
                        "strace -f -qq -e trace=fork,vfork,clone,clone3 -e signal=none -o calls.txt " +
                        std::string(MERGETIDE_BINARY) + " --frames 30 --data-dir data --server http://127.0.0.1:9 > run.log 2>&1";
  int status = mttest::RunCommand(command);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream calls(dir / "calls.txt");
  std::string line;
  int threads = 0;
  std::vector<std::string> forks;
  while (std::getline(calls, line)) {
    if (line.find("clone") == std::string::npos && line.find("fork") == std::string::npos) continue;
    if (line.find("CLONE_THREAD") != std::string::npos) {
      ++threads;
    } else if (line.find("resumed>") == std::string::npos) {
      forks.push_back(line);
    }
  }
  EXPECT_GT(threads, 0) << "strace saw the game's threads start";
  EXPECT_TRUE(forks.empty()) << "the game forked: " << (forks.empty() ? "" : forks.front());
  fs::remove_all(dir);
}

// Xvfb renders no GL directly (its only GL is Mesa's rasterizer on the CPU), so the window
// draws with the game's own software renderer and never loads a GL library: the dynamic
// loader's log of the run names none.
TEST(WindowRunTest, UnderXvfbTheWindowLoadsNoGl) {
  if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
  std::string pattern = (fs::temp_directory_path() / "mergetide-nogl-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  // The loader's log of the game alone (Xvfb itself loads Mesa's GL).
  mttest::VirtualDisplay display(dir.string(), "600x1300x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  std::string command = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=null DISPLAY=" + display.display() + " " +
                        "exec env LD_DEBUG=files LD_DEBUG_OUTPUT='" + (dir / "loads").string() + "' " +
                        std::string(MERGETIDE_BINARY) + " --frames 30 --data-dir data --server http://127.0.0.1:9 > run.log 2>&1";
  int status = mttest::RunCommand(command);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string loads;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("loads", 0) != 0) continue;
    std::ifstream in(entry.path());
    loads.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_NE(loads.find("libSDL2"), std::string::npos) << "the loader's log was written";
  for (const char* gl : {"libGL.so", "libGLX", "libEGL", "_dri.so"}) EXPECT_EQ(loads.find(gl), std::string::npos) << gl;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mergetide
