#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"

namespace mergetide {
namespace {

struct ParseCase {
  std::vector<std::string> args;
  bool ok;
  std::string errorMentions;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  for (const auto& a : c.args) *out << a << ' ';
}

class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseTest, AcceptsGoodFlagsAndNamesTheBadOne) {
  std::string error;
  auto line = CommandLine::Parse(GetParam().args, error);
  EXPECT_EQ(line.has_value(), GetParam().ok) << error;
  if (!GetParam().ok) {
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
  }
}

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
                      ParseCase{{"--server", "http://127.0.0.1:9000", "--scene", "Main", "--language", "KR"}, true, ""},
                      ParseCase{{"--server=https://game.example/api/"}, true, ""},
                      ParseCase{{"--server", "ftp://127.0.0.1"}, false, "--server"},
                      ParseCase{{"--server", "127.0.0.1:8707"}, false, "--server"},
                      ParseCase{{"--server", "http://"}, false, "--server"},
                      ParseCase{{"--server", "http://a b"}, false, "--server"},
                      ParseCase{{"--scene="}, false, "--scene"},
                      ParseCase{{"--language", "kr"}, false, "ES, KR"},
                      ParseCase{{"--language", "EN"}, false, "--language"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLineTest, ParsedValuesArriveAsGiven) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--seed", "7", "--seconds", "1.5", "--data-dir", "/tmp/d"}, error);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->seed, 7u);
  EXPECT_DOUBLE_EQ(*line->seconds, 1.5);
  EXPECT_EQ(line->dataDir, "/tmp/d");

  line = CommandLine::Parse({"--size=720x1560", "--safe-area", "0,60.5,720,1400", "--screenshot", "s.png", "--at", "2.5"},
                            error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->width, 720);
  EXPECT_EQ(line->height, 1560);
  EXPECT_EQ(line->safeArea, (std::array<float, 4>{0, 60.5f, 720, 1400}));
  EXPECT_EQ(line->screenshotPath, "s.png");
  EXPECT_DOUBLE_EQ(*line->screenshotAt, 2.5);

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

int RunGame(const std::string& args) {
  std::string command = std::string(MERGETIDE_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MergetideBinaryTest, ExitCodesTellSuccessFromABadCommandLine) {
  auto dir = std::filesystem::temp_directory_path() / ("mergetide-cli-" + std::to_string(::getpid()));
  struct Case {
    std::string args;
    int code;
  };
  for (const Case& c : {Case{"--help", 0}, Case{"--version", 0},
                        Case{"--headless --frames 5 --data-dir " + dir.string(), 0},
                        Case{"--headless --frames 5 --scene Main --data-dir " + dir.string(), 0},
                        Case{"--headless --frames 5 --scene Nowhere --data-dir " + dir.string(), 2},
                        Case{"--nonsense", 2}, Case{"--frames x", 2}}) {
    EXPECT_EQ(RunGame(c.args), c.code) << c.args;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mergetide
