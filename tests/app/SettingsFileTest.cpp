/*
 * Checks how a settings file turns into command-line flags, where that file is looked for, and
 * which source of a server address wins. The first test hands the flags from SettingsFile::Read
 * straight to CommandLine::Parse, the second changes this process's environment around
 * DefaultPath, and the third runs the real game and reads the version check's state from its
 * trace. The fixture gives each test a new folder.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "shell/VersionServer.h"
#include "support/BuildPaths.h"
#include "support/ChildProcess.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mergetide-settings-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and holds the
    // real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the same file at each call, so a test has one settings text at a time. The temporary
  // stream closes at the end of its statement, so the text is on disk before the path is returned.
  std::string Write(const std::string& text) const {
    const fs::path path = dir / "mergetide.conf";
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir;
};

TEST_F(SettingsFileTest, EachSettingIsTheFlagOfItsNameAndBadLinesAreRefusedByFileAndLine) {
  std::string error;
  auto args = SettingsFile::Read(Write("# the game's settings\n"
                                       "\n"
                                       "server = http://192.0.2.7:8707\n"
                                       "  own-server=off\n"
                                       "language = KR\n"
                                       "size = 720x1280\n"
                                       "fullscreen = no\n"
                                       "data-dir = /tmp/my games\n"),
                                 error);
  ASSERT_TRUE(args) << error;
  // Six settings give five flags, in the file's order: `fullscreen = no` adds none. Spaces around
  // the key and the equals sign are dropped, while the one inside `/tmp/my games` stays.
  EXPECT_EQ(*args, (std::vector<std::string>{"--server=http://192.0.2.7:8707", "--own-server=off", "--language=KR",
                                              "--size=720x1280", "--data-dir=/tmp/my games"}));
  auto line = CommandLine::Parse(*args, error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->serverNamed);
  EXPECT_FALSE(line->ownServer);
  EXPECT_EQ(line->width, 720);
  EXPECT_EQ(SettingsFile::Read(Write("fullscreen = yes\n"), error), std::vector<std::string>{"--fullscreen"});
  // A missing file is a success with an empty list, unlike the bad lines below, whose result tests
  // false.
  EXPECT_EQ(SettingsFile::Read((dir / "none.conf").string(), error), std::vector<std::string>{}) << "no file, no settings";

  // Comment lines count towards the line number, hence 2 for the second text. That case also shows
  // that a flag the game accepts, such as --headless, need not be a valid setting.
  const std::pair<const char*, const char*> bad[] = {
      {"server http://a\n", "mergetide.conf:1: expected `key = value`"},
      {"# fine\nheadless = yes\n", "mergetide.conf:2: unknown setting 'headless'"},
      {"fullscreen = sometimes\n", "mergetide.conf:1: fullscreen wants yes or no"},
  };
  for (const auto& [text, said] : bad) {
    EXPECT_FALSE(SettingsFile::Read(Write(text), error)) << text;
    EXPECT_NE(error.find(said), std::string::npos) << error;
  }
}

TEST_F(SettingsFileTest, TheFileIsFoundThroughAnAbsoluteXdgConfigHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; from here on the old pointers serve
  // only as null checks.
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", "/etc/xdg-player", 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), "/etc/xdg-player/mergetide/mergetide.conf");
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), "/home/player/.config/mergetide/mergetide.conf") << "a relative one is ignored";
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFile::DefaultPath(), "/home/player/.config/mergetide/mergetide.conf");
  // The null check tells a variable that was unset from one set to an empty string. Later tests,
  // and the games they start, inherit whatever is left here.
  oldXdg ? ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  oldHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST_F(SettingsFileTest, TheGameUsesTheFilesServerUnlessTheEnvironmentOrAFlagNamesAnother) {
  testing::VersionServer good;
  // Oldest and newest are both this build's version, so a game that reaches this server reports
  // OK.
  good.SetBody(std::string("oldVersion : ") + MERGETIDE_VERSION + "\nnewestVersion : " + MERGETIDE_VERSION + "\n");
  const std::string closed = "http://127.0.0.1:9";
  struct Case {
    std::string file;  // the file's server ("" for no file)
    std::string variable;  // MERGETIDE_SERVER ("" for unset)
    std::string flag;  // --server ("" for none)
    const char* state;  // what the title's version check says
  };
  // Where two sources are set, one names the good server and the other the closed port, so the
  // state tells which was used. Row two: the variable beats the file; row four: the flag beats the
  // variable; row five: the flag beats the file.
  const Case cases[] = {
      {good.Url(), "", "", "OK"},
      {good.Url(), closed, "", "NoInternet"},
      {closed, good.Url(), "", "OK"},
      {"", good.Url(), closed, "NoInternet"},
      {closed, "", good.Url(), "OK"},
  };
  for (const Case& c : cases) {
    // The row without a file must not find the one written for the row before it.
    fs::remove_all(dir / "config");
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "config/mergetide");
    if (!c.file.empty()) std::ofstream(dir / "config/mergetide/mergetide.conf") << "server = " << c.file << "\n";
    std::string command = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "config").string() + "' ";
    // An empty variable means truly unset: one inherited from the tester's shell would override
    // the file.
    command += c.variable.empty() ? "env -u MERGETIDE_SERVER " : "MERGETIDE_SERVER='" + c.variable + "' ";
    command += std::string(MERGETIDE_BINARY) + " --headless --frames 400 --data-dir data --trace t.jsonl" +
               (c.flag.empty() ? "" : " --server " + c.flag) + " > /dev/null 2>&1";
    const int status = mttest::RunCommand(command);
    ASSERT_EQ(WEXITSTATUS(status), 0) << command;
    std::ifstream trace(dir / "t.jsonl");
    std::stringstream text;
    text << trace.rdbuf();
    EXPECT_NE(text.str().find(std::string(R"("state":")") + c.state + "\""), std::string::npos) << command;
    EXPECT_FALSE(fs::exists(dir / "data/server")) << "a named server is the only one: " << command;
  }

  // A bad file is a bad flag: exit 2, naming the file's line.
  std::ofstream(dir / "config/mergetide/mergetide.conf") << "server = ftp://nowhere\n";
  // One frame keeps the run short even if the bad address were accepted.
  const std::string command = "XDG_CONFIG_HOME='" + (dir / "config").string() + "' " + MERGETIDE_BINARY +
                              " --headless --frames 1 --data-dir '" + (dir / "data").string() + "' 2> '" +
                              (dir / "err.txt").string() + "'";
  EXPECT_EQ(WEXITSTATUS(mttest::RunCommand(command)), 2);
  std::ifstream err(dir / "err.txt");
  std::stringstream said;
  said << err.rdbuf();
  EXPECT_NE(said.str().find("mergetide.conf: option --server got 'ftp://nowhere'"), std::string::npos) << said.str();
}

}  // namespace
}  // namespace mergetide
