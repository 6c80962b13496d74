#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "shell/VersionServer.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool Have(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return mttest::RunCommand(command) == 0;
}

// The window (--size 540x960) is half the reference canvas of 1080x1920, so a canvas point (x, y),
// measured from the top-left, is the window pixel (x / 2, y / 2). Where each control sits
// on the canvas (see scenes/):
struct Spot {
  const char* name;
  int x, y;  // window pixels
};
// OptionBtn: 153.6 square, 28 from the top-right corner.
constexpr Spot kOptionBtn{"OptionBtn", (1080 - 28 - 77) / 2, (28 + 77) / 2};
// The options box is 880x1460 in the middle (top at 230); "Language KR" is the first of
// four 178x104 buttons 194 apart, 722 below the box's top.
constexpr Spot kLanguageKr{"Language KR", (540 - 291) / 2, (230 + 722 + 52) / 2};
// OptionCloseBtn: 130 high, 1290 below the box's top.
constexpr Spot kOptionCloseBtn{"OptionCloseBtn", 540 / 2, (230 + 1290 + 65) / 2};
// TouchPad fills the screen; touched on the start box (560 below the middle).
constexpr Spot kTouchPad{"TouchPad", 540 / 2, (960 + 560) / 2};
// The play scene's StartButton: 560x170, 200 below the middle.
constexpr Spot kStartButton{"StartButton", 540 / 2, (960 + 200) / 2};
// The top bar fits itself to the canvas (ui/TopUIGroup) and the pause room stays below it
// (ui/StayBelow), so these two were read off a screenshot at this size: PauseBtn hangs under
// the world-rank window at canvas (900, 292); the 780x800 pause box's top is at 760, and
// PauseReturnTitleBtn is 140 high, 550 below it.
constexpr Spot kPauseBtn{"PauseBtn", 900 / 2, 292 / 2};
constexpr Spot kPauseReturnTitleBtn{"PauseReturnTitleBtn", 540 / 2, (760 + 550 + 70) / 2};

/// The game in a real window on its own virtual X display, driven through xdotool.
class WindowMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (tools/setup.sh)";
    std::string pattern = (fs::temp_directory_path() / "mergetide-mouse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    server.SetBody(std::string("newestVersion : ") + MERGETIDE_VERSION + "\n");
  }
  void TearDown() override {
    game.reset();
    screen.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Starts the game on a display of its own; false when the display did not come up.
  bool Start(const std::string& args) {
    screen = std::make_unique<mttest::VirtualDisplay>(dir.string(), "540x960x24");
    if (screen->display().empty()) return false;
    mttest::ChildProcess::Options options;
    options.argv = {MERGETIDE_BINARY};
    for (std::size_t at = 0; at < args.size();) {
      const std::size_t space = std::min(args.find(' ', at), args.size());
      if (space > at) options.argv.push_back(args.substr(at, space - at));
      at = space + 1;
    }
    options.directory = dir.string();
    options.environment = {"ALSOFT_DRIVERS=null", "DISPLAY=" + screen->display()};
    options.stdoutPath = options.stderrPath = (dir / "run.log").string();
    game = std::make_unique<mttest::ChildProcess>(std::move(options));
    return true;
  }
  // Waits (at most 30 s) for the game to end by itself; its exit code, or -1.
  int WaitForExit() {
    const std::optional<int> status = game->Wait(std::chrono::seconds(30));
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  // The trace lines written so far.
  std::vector<json> Trace() const {
    std::ifstream in(dir / "trace.jsonl");
    std::vector<json> lines;
    std::string line;
    while (std::getline(in, line)) {
      json parsed = json::parse(line, nullptr, false);
      if (parsed.is_object()) lines.push_back(std::move(parsed));
    }
    return lines;
  }
  // The first trace line after the first `after` lines that `wanted` accepts, polled for up to
  // `millis`; an empty object when none came.
  json WaitFor(const std::function<bool(const json&)>& wanted, size_t after, int millis) const {
    for (int waited = 0; waited <= millis; waited += 50) {
      std::vector<json> lines = Trace();
      for (size_t i = after; i < lines.size(); ++i) {
        if (wanted(lines[i])) return lines[i];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return json::object();
  }
  static std::function<bool(const json&)> Event(const std::string& event, const std::string& field = "",
                                                const std::string& value = "") {
    return [=](const json& line) {
      return line.value("event", "") == event && (field.empty() || line.value(field, "") == value);
    };
  }
  // Runs xdotool on the game's display; true when it succeeded.
  bool Xdotool(const std::string& args) const {
    std::string command = "DISPLAY=" + screen->display() + " exec xdotool " + args + " >/dev/null 2>&1";
    return mttest::RunCommand(command, std::chrono::seconds(60)) == 0;
  }
  // Presses and lets go of the left button on `spot` until the trace shows `wanted` (at most
  // eight tries, 4 s each: a busy machine may be in the middle of a tween or a frame).
  json Click(const Spot& spot, const std::function<bool(const json&)>& wanted) {
    const size_t before = Trace().size();
    for (int attempt = 0; attempt < 8; ++attempt) {
      Xdotool("mousemove --window " + window + " " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
              " mousedown 1 sleep 0.2 mouseup 1");
      json found = WaitFor(wanted, before, 4000);
      if (!found.empty()) return found;
    }
    ADD_FAILURE() << "touching " << spot.name << " at " << spot.x << "," << spot.y << " did nothing";
    return json::object();
  }
  // The Korean words of a text key.
  static std::string Korean(const std::string& key) {
    std::ifstream in(fs::path(MERGETIDE_SOURCE_DIR) / "assets" / "localization.json");
    json texts = json::parse(in, nullptr, false);
    return texts["texts"][key]["Korean"];
  }
  // A screenshot of the whole display under the build folder; its path.
  std::string Screenshot(const std::string& name) const {
    const std::string path = std::string(MERGETIDE_BUILD_DIR) + "/" + name;
    std::string command = "DISPLAY=" + screen->display() + " exec import -window root '" + path + "' >/dev/null 2>&1";
    return mttest::RunCommand(command, std::chrono::seconds(120)) == 0 ? path : "";
  }

  fs::path dir;
  testing::VersionServer server;
  std::unique_ptr<mttest::VirtualDisplay> screen;
  std::unique_ptr<mttest::ChildProcess> game;
  std::string window;
};

TEST_F(WindowMouseTest, TheMouseSwitchesToKoreanStartsPausesAndGoesBackToTheTitle) {
  // English first, so that the switch shows; a frame bound ends a run that loses its way.
  ASSERT_TRUE(Start("--size 540x960 --language US --frames 40000 --trace trace.jsonl --data-dir data --server " + server.Url())) << "Xvfb did not start";
  ASSERT_FALSE(WaitFor(Event("version_checked", "state", "OK"), 0, 120'000).empty()) << "the title never came";
  // The window, found by its title once it is mapped.
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::string command = "DISPLAY=" + screen->display() +
                          " xdotool search --onlyvisible --name ^Mergetide$ 2>/dev/null | head -n 1 > '" +
                          (dir / "window.txt").string() + "'";
    if (mttest::RunCommand(command, std::chrono::seconds(20)) == 0) std::ifstream(dir / "window.txt") >> window;
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "no visible Mergetide window";

  Click(kOptionBtn, Event("options_opened"));
  json changed = Click(kLanguageKr, Event("language_changed", "code", "KR"));
  EXPECT_EQ(changed.value("language", ""), "Korean");
  json options = WaitFor(Event("labels_shown"), 0, 10'000);
  EXPECT_NE(options.value("texts", "").find(Korean("LanguageText")), std::string::npos) << options;
  EXPECT_NE(options.value("texts", "").find(Korean("CloseText")), std::string::npos) << options;
  Click(kOptionCloseBtn, Event("options_closed"));
  Click(kTouchPad, Event("scene_activated", "scene", "Main"));
  Click(kStartButton, Event("game_started"));
  Click(kPauseBtn, Event("paused"));
  json pause = WaitFor(Event("labels_shown", "panel", "PauseGroup"), 0, 10'000);
  const std::string words = pause.value("texts", "");
  for (const char* key : {"PausedText", "ResumeText", "BackToTitleText"}) {
    EXPECT_NE(words.find(Korean(key)), std::string::npos) << key << " in " << words;
  }
  EXPECT_EQ(words.find("Paused"), std::string::npos) << words;
  EXPECT_FALSE(Screenshot("window-mouse-pause.png").empty());
  const size_t paused = Trace().size();
  Click(kPauseReturnTitleBtn, Event("scene_activated", "scene", "Title"));
  // The title is in place again, now in Korean.
  EXPECT_FALSE(WaitFor(Event("title_ready"), paused, 30'000).empty());
  EXPECT_FALSE(Screenshot("window-mouse-title.png").empty());

  // The back key ends the run, and the leak checker has its say.
  const size_t before = Trace().size();
  Xdotool("key Escape");
  EXPECT_FALSE(WaitFor(Event("quit"), before, 30'000).empty());
  EXPECT_EQ(WaitForExit(), 0) << "see run.log in the run's folder";
}

}  // namespace
}  // namespace mergetide
