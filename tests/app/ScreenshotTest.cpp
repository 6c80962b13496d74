/*
 * Runs the built game as a child process, has it save PNG screenshots, and checks that a run
 * repeated with the same seed and flags yields the same bytes. The fixture supplies a temporary
 * folder for the log, the game data and the pictures; tests start the game through Run and load
 * its pictures with Read. The parameterized suite at the end repeats the check for several window
 * sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

// A temporary folder for one test's runs, removed afterwards.
class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() {
    // The process id keeps test programs running side by side apart; tests within one program
    // reuse the path in turn and rely on the destructor to clear it.
    dir = fs::temp_directory_path() / ("mergetide-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~ScreenshotTest() override { fs::remove_all(dir); }

  // Runs the game; returns its exit code, with what it printed in `output`.
  int Run(const std::string& args, std::string& output) {
    fs::path log = dir / "output.txt";
    // Both runs of a test share this data folder, so equal pictures also show that nothing the
    // first run left there alters the second.
    std::string command = "exec " + std::string(MERGETIDE_BINARY) + " --data-dir " + (dir / "data").string() + " " + args +
                          " >" + log.string() + " 2>&1";
    int status = mttest::RunCommand(command);
    output = Read(log);
    // A game ended by a signal gives -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(ScreenshotTest, TheSameSeedGivesTheSamePngBytes) {
  std::string output;
  const std::string run = "--headless --autoplay --seed 4 --size 270x600 --at 2 --screenshot ";
  ASSERT_EQ(Run(run + (dir / "a.png").string(), output), 0) << output;
  ASSERT_EQ(Run(run + (dir / "b.png").string(), output), 0) << output;
  std::string first = Read(dir / "a.png"), second = Read(dir / "b.png");
  // A picture that cannot be opened reads as an empty string, and two of those would compare
  // equal, so the size is checked first.
  ASSERT_GT(first.size(), 8u);
  EXPECT_EQ(first.substr(1, 3), "PNG");
  EXPECT_TRUE(first == second) << "the two pictures differ";

  // The picture has the screen's size (PNG header: width and height, big-endian, at 16).
  auto be32 = [&](std::size_t at) {
    // The casts stop a byte of 0x80 or more from sign-extending over the higher ones. Width 270 is
    // stored as 00 00 01 0E: 1 * 256 + 14.
    return (static_cast<unsigned char>(first[at]) << 24) | (static_cast<unsigned char>(first[at + 1]) << 16) |
           (static_cast<unsigned char>(first[at + 2]) << 8) | static_cast<unsigned char>(first[at + 3]);
  };
  EXPECT_EQ(be32(16), 270);
  EXPECT_EQ(be32(20), 600);
}

TEST_F(ScreenshotTest, TwentySecondsIntoAGameTheSameSeedStillGivesTheSamePicture) {
  std::string output;
  const std::string run = "--headless --autoplay --scene Main --seed 4 --at 20 --screenshot ";
  ASSERT_EQ(Run(run + (dir / "a.png").string(), output), 0) << output;
  ASSERT_EQ(Run(run + (dir / "b.png").string(), output), 0) << output;
  std::string first = Read(dir / "a.png");
  EXPECT_TRUE(first == Read(dir / "b.png")) << "the two pictures differ";
  // Without a run that must differ, a picture that ignores the game would pass; so would two
  // missing files, which read as equal.
  ASSERT_EQ(Run("--headless --autoplay --scene Main --seed 5 --at 20 --screenshot " + (dir / "c.png").string(), output), 0) << output;
  EXPECT_FALSE(first == Read(dir / "c.png")) << "another seed plays another game";
}

TEST_F(ScreenshotTest, ABadPathOrATooShortRunIsAClearErrorWithExitCodeOne) {
  struct Case {
    std::string args;
    std::string mentions;
  };
  for (const Case& c : {Case{"--screenshot " + (dir / "missing" / "a.png").string() + " --at 0", "does not exist"},
                        Case{"--screenshot " + dir.string() + " --at 0", "directory"},
                        Case{"--frames 3 --screenshot " + (dir / "late.png").string() + " --at 5", "before the screenshot"}}) {
    std::string output;
    EXPECT_EQ(Run("--headless " + c.args, output), 1) << c.args;
    EXPECT_NE(output.find(c.mentions), std::string::npos) << output;
  }
  EXPECT_FALSE(fs::exists(dir / "late.png"));
}

}  // namespace
}  // namespace mergetide

namespace mergetide {
namespace {

class ScreenSizeShotTest : public ScreenshotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenSizeShotTest, TheSameSeedGivesTheSamePictureOfTheWholeWindow) {
  std::string output;
  const std::string size = GetParam();
  const std::string run = "--headless --autoplay --seed 7 --size " + size + " --at 12 --screenshot ";
  ASSERT_EQ(Run(run + (dir / "a.png").string(), output), 0) << output;
  ASSERT_EQ(Run(run + (dir / "b.png").string(), output), 0) << output;
  const std::string first = Read(dir / "a.png");
  // The header's height ends at byte 23, so be32 below stays inside the string.
  ASSERT_GT(first.size(), 24u);
  EXPECT_TRUE(first == Read(dir / "b.png")) << "the two pictures differ";
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(first[at]) << 24) | (static_cast<unsigned char>(first[at + 1]) << 16) |
           (static_cast<unsigned char>(first[at + 2]) << 8) | static_cast<unsigned char>(first[at + 3]);
  };
  EXPECT_EQ(std::to_string(be32(16)) + "x" + std::to_string(be32(20)), size) << "the window's size, sides and all";
}

// The size itself becomes the test's name, which works because googletest accepts letters and
// digits there; names must also be unique.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizeShotTest, ::testing::Values("1080x2400", "720x1280", "768x1024", "2048x1536"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mergetide
