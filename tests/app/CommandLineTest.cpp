/*
 * Tests the command line at two levels. The first tests call CommandLine::Parse in this process
 * and look at the values or the error text it yields. The later ones start the built game through
 * a shell and judge it by its exit code: 0 for success, 2 for a refused command line, 1 for a
 * path, display or set of game files it cannot use. RunGame throws the output away, while RunShell
 * hands it back for checks on the messages. Temporary names carry the process id, which keeps test
 * processes running side by side apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

// One row of the table below: the arguments, whether Parse must accept them, and text the error
// must contain when it must not. errorMentions is not looked at for accepted rows.
struct ParseCase {
  std::vector<std::string> args;
  bool ok;
  std::string errorMentions;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; a failing row is then shown by its arguments.
void PrintTo(const ParseCase& c, std::ostream* out) {
  for (const auto& a : c.args) *out << a << ' ';
}

// Each row becomes a test of its own, named Case0, Case1 and so on by position, so a row inserted
// in the middle renames those after it.
class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseTest, AcceptsGoodFlagsAndNamesTheBadOne) {
  std::string error;
  auto line = CommandLine::Parse(GetParam().args, error);
  EXPECT_EQ(line.has_value(), GetParam().ok) << error;
  // A refusal must also say what was wrong: for "--seed" with "12abc" the error has to quote
  // 12abc, so a message about something else fails the row.
  if (!GetParam().ok) {
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
  }
}

// Many rows stand in pairs on both sides of a limit. With no --size the screen is 540x1200, so a
// safe area (x, y, width, height) of 0,0,540,1200 fits, while 0,1,540,1200 ends at 1201 and is
// refused; a width of 270 is just half and passes, 269 does not. The row with --safe-area before
// --size shows that the area is judged against the final size, whatever the order of flags. The
// frame limit equals the time limit at 60 frames a second: 1000000 * 60 = 60000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParseTest,
    ::testing::Values(ParseCase{{}, true, ""}, ParseCase{{"--headless", "--seed", "12", "--frames", "30"}, true, ""},
                      ParseCase{{"--seconds=2.5", "--data-dir", "/tmp/x"}, true, ""},
                      ParseCase{{"--bogus"}, false, "--bogus"}, ParseCase{{"--seed"}, false, "--seed"},
                      ParseCase{{"--seed", "-3"}, false, "--seed"}, ParseCase{{"--seed", "12abc"}, false, "12abc"},
                      ParseCase{{"--frames", "0"}, false, "--frames"}, ParseCase{{"--seconds", "nan"}, false, "nan"},
                      ParseCase{{"--seconds", "-1"}, false, "--seconds"}, ParseCase{{"--seconds", "0"}, false, "--seconds"},
                      ParseCase{{"--trace="}, false, "--trace"}, ParseCase{{"--data-dir="}, false, "--data-dir"},
                      ParseCase{{"--headless=yes"}, false, "no value"},
                      ParseCase{{"stray"}, false, "stray"},
                      ParseCase{{"--size", "1080x2400", "--fullscreen", "--safe-area", "0,80,1080,2200"}, true, ""},
                      ParseCase{{"--size", "0x1200"}, false, "--size"}, ParseCase{{"--size", "540"}, false, "540"},
                      ParseCase{{"--size", "540x1200x3"}, false, "--size"},
                      ParseCase{{"--safe-area", "0,0,540"}, false, "--safe-area"},
                      ParseCase{{"--safe-area", "0,0,-5,10"}, false, "--safe-area"},
                      ParseCase{{"--screenshot", "a.png", "--at", "2"}, true, ""},
                      ParseCase{{"--screenshot", "a.png"}, false, "--at"}, ParseCase{{"--at", "2"}, false, "--screenshot"},
                      ParseCase{{"--screenshot", "a.png", "--at", "-1"}, false, "--at"},
                      ParseCase{{"--screenshot", "a.png", "--at", "0"}, true, ""},
                      ParseCase{{"--screenshot=", "--at", "1"}, false, "--screenshot"},
                      // Numbers past any sense: the run would never end, or the area is not on the screen.
                      ParseCase{{"--safe-area", "0,0,540,1e39"}, false, "--safe-area"},
                      ParseCase{{"--safe-area", "0,0,540,inf"}, false, "--safe-area"},
                      ParseCase{{"--safe-area", "0,0,540,1200"}, true, ""},
                      ParseCase{{"--safe-area", "0,0,540,1200.5"}, false, "on the"},
                      ParseCase{{"--safe-area", "0,1,540,1200"}, false, "on the"},
                      ParseCase{{"--safe-area", "-1,0,540,1200"}, false, "on the"},
                      ParseCase{{"--safe-area", "600,0,540,1200"}, false, "on the"},
                      ParseCase{{"--safe-area", "0,0,270,1200"}, true, ""},
                      ParseCase{{"--safe-area", "0,0,269,1200"}, false, "half"},
                      ParseCase{{"--safe-area", "0,0,540,599"}, false, "half"},
                      ParseCase{{"--size", "1080x2400", "--safe-area", "0,80,1080,2200"}, true, ""},
                      ParseCase{{"--safe-area", "0,80,1080,2200", "--size", "1080x2400"}, true, ""},
                      ParseCase{{"--safe-area", ",,,"}, false, "--safe-area"},
                      ParseCase{{"--size", "8192x8192"}, true, ""}, ParseCase{{"--size", "8193x100"}, false, "--size"},
                      ParseCase{{"--size", "1x1"}, true, ""},
                      ParseCase{{"--at", "1e300", "--screenshot", "a.png"}, false, "--at"},
                      ParseCase{{"--at", "1000000", "--screenshot", "a.png"}, true, ""},
                      ParseCase{{"--at", "1000000.5", "--screenshot", "a.png"}, false, "--at"},
                      ParseCase{{"--seconds", "1e300"}, false, "--seconds"},
                      ParseCase{{"--seconds", "inf"}, false, "--seconds"},
                      ParseCase{{"--seconds", "1000000"}, true, ""},
                      ParseCase{{"--seconds", "1000000.01"}, false, "--seconds"},
                      ParseCase{{"--seconds", "0.001"}, true, ""},
                      ParseCase{{"--frames", "60000000"}, true, ""},
                      ParseCase{{"--frames", "60000001"}, false, "--frames"},
                      ParseCase{{"--frames", "1"}, true, ""},
                      ParseCase{{"--seed", "18446744073709551615"}, true, ""},
                      ParseCase{{"--seed", "18446744073709551616"}, false, "--seed"},
                      ParseCase{{"--server", "http://127.0.0.1:9000", "--scene", "Main", "--language", "KR"}, true, ""},
                      ParseCase{{"--server=https://game.example/api/"}, true, ""},
                      ParseCase{{"--server", "ftp://127.0.0.1"}, false, "--server"},
                      ParseCase{{"--server", "127.0.0.1:8707"}, false, "--server"},
                      ParseCase{{"--server", "http://"}, false, "--server"},
                      ParseCase{{"--server", "http://a b"}, false, "--server"},
                      ParseCase{{"--scene="}, false, "--scene"},
                      ParseCase{{"--language", "kr"}, false, "ES, KR"},
                      ParseCase{{"--language", "EN"}, false, "--language"},
                      ParseCase{{"--speed", "4", "--seed", "3"}, true, ""},
                      ParseCase{{"--speed", "1000"}, true, ""},
                      ParseCase{{"--speed", "0"}, false, "--speed"},
                      ParseCase{{"--speed", "1001"}, false, "--speed"},
                      ParseCase{{"--speed", "2", "--headless"}, false, "headless run always"},
                      // Decimal numbers only, whole: no sign but '-', no blanks, nothing after.
                      ParseCase{{"--seconds", "+1"}, false, "--seconds"},
                      ParseCase{{"--seconds", " 1"}, false, "--seconds"},
                      ParseCase{{"--seconds", "1.5s"}, false, "--seconds"},
                      ParseCase{{"--seconds", ".5"}, true, ""},
                      ParseCase{{"--seconds", "2.5e1"}, true, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLineTest, ParsedValuesArriveAsGiven) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--seed", "7", "--seconds", "1.5", "--data-dir", "/tmp/d"}, error);
  // ASSERT rather than EXPECT, because the lines below dereference line, which is empty after a
  // refused parse.
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->seed, 7u);
  EXPECT_DOUBLE_EQ(*line->seconds, 1.5);
  EXPECT_EQ(line->dataDir, "/tmp/d");

  // Mixes both spellings, a value joined with "=" and one in the next argument. The safe area has
  // to pass the screen check too: 60.5 + 1400 = 1460.5 stays within 1560.
  line = CommandLine::Parse({"--size=720x1560", "--safe-area", "0,60.5,720,1400", "--screenshot", "s.png", "--at", "2.5"},
                            error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->width, 720);
  EXPECT_EQ(line->height, 1560);
  EXPECT_EQ(line->safeArea, (std::array<float, 4>{0, 60.5f, 720, 1400}));
  EXPECT_EQ(line->screenshotPath, "s.png");
  EXPECT_DOUBLE_EQ(*line->screenshotAt, 2.5);

  // No arguments at all is a valid command line and shows the defaults: a local server and an
  // empty scene name.
  line = CommandLine::Parse({}, error);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->serverUrl, "http://127.0.0.1:8707");
  EXPECT_EQ(line->scene, "");
  line = CommandLine::Parse({"--server", "http://10.0.0.2:9000", "--scene=Main", "--language", "JP"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->serverUrl, "http://10.0.0.2:9000");
  EXPECT_EQ(line->scene, "Main");
  EXPECT_EQ(line->language, "JP");
}

// exec replaces the shell with the game, so the status belongs to the game itself. -1 stands for a
// run that did not exit normally, such as one ended by a signal, and matches no expected code.
int RunGame(const std::string& args) {
  std::string command = "exec " + std::string(MERGETIDE_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = mttest::RunCommand(command);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MergetideBinaryTest, ExitCodesTellSuccessFromABadCommandLineFromAPathThatCannotBeUsed) {
  auto dir = std::filesystem::temp_directory_path() / ("mergetide-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string data = " --data-dir " + (dir / "data").string();
  // A plain file where a folder is needed: it can serve neither as the data directory nor as the
  // parent of one, whatever the user's rights.
  const std::string aFile = (dir / "a-file").string();
  { std::ofstream(aFile) << "x"; }
  struct Case {
    std::string args;
    int code;
  };
  // Code 2 also covers a scene name that is well formed but unknown. The two --trace cases fail at
  // different moments: the folder "no" is never made, so the file cannot be opened, whereas
  // /dev/full opens and then refuses the written data for lack of space.
  for (const Case& c : {Case{"--help", 0}, Case{"--version", 0}, Case{"--headless --frames 5" + data, 0},
                        Case{"--headless --frames 5 --scene Main" + data, 0},
                        Case{"--headless --frames 5 --scene Nowhere" + data, 2},
                        Case{"--nonsense", 2}, Case{"--frames x", 2}, Case{"--at 1e300 --screenshot a.png", 2},
                        Case{"--headless --safe-area 0,0,540,1e39", 2},
                        Case{"--headless --frames 5 --data-dir " + aFile, 1},
                        Case{"--headless --frames 5 --data-dir " + aFile + "/sub", 1},
                        Case{"--headless --frames 5 --trace " + (dir / "no" / "t.jsonl").string() + data, 1},
                        Case{"--headless --frames 5 --trace /dev/full" + data, 1},
                        Case{"--headless --screenshot /dev/full --at 0" + data, 1}}) {
    EXPECT_EQ(RunGame(c.args), c.code) << c.args;
  }
  std::filesystem::remove_all(dir);
}

// Runs a shell command; its exit code (-1 when it ran over `limit`), with what it printed in `output`.
int RunShell(const std::string& command, std::string& output, std::chrono::seconds limit = std::chrono::seconds(300)) {
  std::string log = (std::filesystem::temp_directory_path() / ("mergetide-out-" + std::to_string(::getpid()))).string();
  // The redirection binds to the last command only: in "cd / && game" it catches what the game
  // prints, not what cd prints.
  int status = mttest::RunCommand(command + " >" + log + " 2>&1", limit);
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The run must not inherit a display or a video driver from the caller's environment, so those
// three variables are removed. ALSOFT_DRIVERS=null gives OpenAL Soft a silent output, so the
// result does not hang on sound hardware.
TEST(MergetideBinaryTest, AWindowRunWithNoDisplayExitsWithAHintInsteadOfRunningUnseen) {
  std::string output;
  auto dir = std::filesystem::temp_directory_path() / ("mergetide-nodisplay-" + std::to_string(::getpid()));
  // A time limit: before the fix this run went on invisibly until killed.
  int code = RunShell("exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null " +
                          std::string(MERGETIDE_BINARY) + " --frames 600 --data-dir " + dir.string(),
                      output, std::chrono::seconds(60));
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
  EXPECT_NE(output.find("xvfb-run"), std::string::npos) << output;
  std::filesystem::remove_all(dir);
}

// The game's files are found next to the program, in an installed prefix, or through the
// build folder's note of its source tree; without them it says where it looked and exits 1.
TEST(MergetideBinaryTest, TheGameFindsItsFilesFromAnyFolderOrSaysWhereItLooked) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("mergetide-assets-" + std::to_string(::getpid()));
  // Process ids come round again, and an assets folder left by an earlier run would let the first
  // check below find its files.
  fs::remove_all(dir);
  fs::create_directories(dir / "alone");
  fs::copy_file(MERGETIDE_BINARY, dir / "alone" / "mergetide");
  // This table alone is enough for the three-frame runs below to succeed, so no other asset is
  // copied.
  const std::string table = std::string(MERGETIDE_SOURCE_DIR) + "/assets/localization.json";
  const std::string run = " --headless --frames 3 --data-dir " + (dir / "data").string();
  std::string output;

  // This run must come before the assets folder is made. Starting from the root folder rules out
  // files found through the working directory. The message has to name two places: assets beside
  // the program, and share/mergetide next to the program's own folder.
  EXPECT_EQ(RunShell("cd / && " + (dir / "alone" / "mergetide").string() + run, output), 1);
  EXPECT_NE(output.find("cannot find the game's files"), std::string::npos) << output;
  EXPECT_NE(output.find((dir / "alone" / "assets").string()), std::string::npos) << output;
  EXPECT_NE(output.find((dir / "share" / "mergetide").string()), std::string::npos) << output;

  fs::create_directories(dir / "alone" / "assets");
  fs::copy_file(table, dir / "alone" / "assets" / "localization.json");
  EXPECT_EQ(RunShell("cd / && " + (dir / "alone" / "mergetide").string() + run, output), 0) << output;

  // The usual install layout: from prefix/bin the files are reached one folder up, in
  // prefix/share/mergetide, by the same step that led from alone to share/mergetide above.
  fs::create_directories(dir / "prefix" / "bin");
  fs::create_directories(dir / "prefix" / "share" / "mergetide");
  fs::copy_file(MERGETIDE_BINARY, dir / "prefix" / "bin" / "mergetide");
  fs::copy_file(table, dir / "prefix" / "share" / "mergetide" / "localization.json");
  EXPECT_EQ(RunShell("cd / && " + (dir / "prefix" / "bin" / "mergetide").string() + run, output), 0) << output;
  EXPECT_EQ(output.find("shows its key"), std::string::npos) << output;

  // The build folder's own program, started from the root folder.
  EXPECT_EQ(RunShell("cd / && " + std::string(MERGETIDE_BINARY) + run, output), 0) << output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mergetide
