/*
 * Runs the title scene against a local HTTP server and checks how the served version text, or the
 * failure to get one, decides what a press on the start control does. Each test makes the server
 * first and then a TitleRun on its address, so the server outlives the client that talks to it.
 * After the load most tests wait in CheckedStart until the state is no longer Wating, because an
 * earlier press would meet an undecided control. Results are read from versionState, the trace
 * events, the recorded toasts and the log.
 */
#include "shell/GameStartButton.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "scenes/TitleRun.h"
#include "shell/EventManager.h"
#include "shell/VersionServer.h"

namespace mergetide {
namespace {

using testing::TitleRun;
using testing::VersionServer;

// Seconds of game time the title takes at most to switch its touch area on and check.
constexpr double kTitleSeconds = 6;

// The title's start control once its check has ended (null if it never does).
GameStartButton* CheckedStart(TitleRun& run) {
  GameStartButton* start = nullptr;
  // The predicate looks the control up anew on each call and leaves the last result in start for
  // the return below. An empty list gives null, and the wait goes on.
  run.RunUntil(
      [&] {
        auto found = mt::GameObject::FindObjectsOfType<GameStartButton>();
        start = found.empty() ? nullptr : found.front();
        return start && start->versionState != VersionState::Wating;
      },
      kTitleSeconds);
  // The state is tested again because RunUntil can also end at the time limit, with start set but
  // still Wating. The caller then gets null and its ASSERT_NE stops the test.
  return start && start->versionState != VersionState::Wating ? start : nullptr;
}

struct VersionCase {
  const char* what;
  // The word "refused" is not a path: the loop swaps it for the address of the stopped server.
  std::string path;     // under the server's address ("" for the settable /version.txt)
  std::string body;     // served at /version.txt when path is ""
  std::string version;  // this build's version
  VersionState expected;
};

TEST(GameStartButtonTest, TheVersionFileDecidesTheStartAgainstARealServer) {
  VersionServer server;
  VersionServer closed;
  // The address is taken while this server still holds its port. After Stop nothing listens there,
  // which is a different failure from a server that accepts and never answers.
  const std::string refused = closed.Url();
  closed.Stop();
  // The rows expect a plain text match with either value, not an ordering: with 1.0.3 and 1.0.5
  // served, build 1.0.4 is refused although it lies between. A value runs from the first ':' to
  // the next one, without the blanks or '\r' around it, so "newestVersion : 1.0.5 : released"
  // gives 1.0.5. A file that was read but does not match ends in LowerVersion, a file that could
  // not be had in NoInternet.
  const VersionCase cases[] = {
      {"newest only matches", "", "oldVersion : 1.0.3\nnewestVersion : 1.0.5\n", "1.0.5", VersionState::OK},
      {"old only matches", "", "oldVersion : 1.0.3\nnewestVersion : 1.0.5\n", "1.0.3", VersionState::OK},
      {"a version in between is refused", "", "oldVersion : 1.0.3\nnewestVersion : 1.0.5\n", "1.0.4",
       VersionState::LowerVersion},
      {"compared exactly", "", "oldVersion : 1.0.3\nnewestVersion : 1.0.5\n", "v1.0.5", VersionState::LowerVersion},
      {"CRLF lines", "", "oldVersion : 1.0.3\r\nnewestVersion : 1.0.5\r\n", "1.0.5", VersionState::OK},
      {"CRLF without a last line feed", "", "oldVersion:1.0.3\r\nnewestVersion:1.0.5\r", "1.0.5", VersionState::OK},
      {"missing keys", "", "hello\nversion 1.0.5\n", "1.0.5", VersionState::LowerVersion},
      {"an empty file", "", "", "1.0.5", VersionState::LowerVersion},
      {"an empty value matches nothing", "", "oldVersion :\nnewestVersion : 1.0.5\n", "", VersionState::LowerVersion},
      {"a key without ':' gives nothing", "", "oldVersion 1.0.3\n", "1.0.3", VersionState::LowerVersion},
      {"a key without ':' clears nothing", "", "newestVersion : 1.0.5\nnewestVersion 9.9.9\n", "1.0.5",
       VersionState::OK},
      {"the same key twice: the last counts", "", "newestVersion : 1.0.4\nnewestVersion : 1.0.5\n", "1.0.5",
       VersionState::OK},
      {"the same key twice: the first no longer counts", "", "newestVersion : 1.0.4\nnewestVersion : 1.0.5\n",
       "1.0.4", VersionState::LowerVersion},
      {"a value ends at the next ':'", "", "newestVersion : 1.0.5 : released\n", "1.0.5", VersionState::OK},
      {"a line with both keys is the old one", "", "oldVersion newestVersion : 2.0\n", "2.0", VersionState::OK},
      {"404", "/missing", "", "1.0.0", VersionState::NoInternet},
      {"connection refused", "refused", "", "1.0.0", VersionState::NoInternet},
      {"a server that never answers", "/never", "", "1.0.0", VersionState::NoInternet},
      {"a 10 MB body", "/huge", "", "1.0.0", VersionState::NoInternet},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetBody(c.body);
    // The control adds /version.txt to this address, so the path /never reaches the page
    // /never/version.txt, while nothing is registered under /missing and the server answers 404.
    TitleRun run(c.path == "refused" ? refused : server.Url(c.path), c.version);
    run.Load();
    // A short time limit, for the server that never answers.
    auto* pad = mt::GameObject::Find("Canvas")->FindChild("TouchPad");
    ASSERT_NE(pad, nullptr);
    // This has to happen before the pad comes on and sends its request. The /never page holds its
    // answer for up to 250 * 20 ms = 5 s, so 0.3 s ends the wait first.
    pad->GetComponent<GameStartButton>()->requestOptions.timeoutSeconds = 0.3;
    GameStartButton* start = CheckedStart(run);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->versionState, c.expected) << VersionStateName(start->versionState);
    EXPECT_EQ(TitleRun::TraceCount(std::string("\"event\":\"version_checked\",\"state\":\"") +
                                   VersionStateName(c.expected) + "\""),
              1);
    // A 404, a refused connection, a timeout and an oversized body all log the same warning.
    // LowerVersion must not log it, because there the file did arrive.
    const bool failed = c.expected == VersionState::NoInternet;
    EXPECT_EQ(mt::Log::Contains(mt::LogLevel::Warning, "404 Error"), failed);
  }
  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Error, ""));
}

// A chunked answer announces no total length, so the client can only find out that it is too big
// by counting while it reads. One chunk is 64 * 1024 = 65536 bytes, exactly the cap, so the second
// chunk goes over it.
TEST(GameStartButtonTest, ATenMegabyteBodyIsRefusedWithAClearWarningAndNotReadWhole) {
  VersionServer server;
  TitleRun run(server.Url("/huge-chunked"));
  run.Load();
  GameStartButton* start = CheckedStart(run);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->versionState, VersionState::NoInternet);
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Warning, "larger than 65536 bytes"));
  // The client stopped reading at its cap; the server could hand over little more than that.
  EXPECT_LT(server.hugeBytesSent.load(), 10u * 1024 * 1024);
}

TEST(GameStartButtonTest, TheTouchAreaStaysOffAndChecksNothingUntilTheButtonsAreOpen) {
  VersionServer server;
  TitleRun run(server.Url());
  run.Load();
  mt::GameObject* pad = mt::GameObject::Find("Canvas")->FindChild("TouchPad");
  ASSERT_NE(pad, nullptr);
  // Stops at title_ready, which comes before the pad is switched on. Running further would let the
  // check begin and break the two expectations that follow.
  run.RunUntil([] { return TitleRun::TraceCount("title_ready") > 0; }, kTitleSeconds);
  EXPECT_FALSE(pad->activeSelf());
  EXPECT_EQ(TitleRun::TraceCount("version_checked"), 0);
  // A tap where the pad will be does nothing yet.
  run.PressOn("StartBox");
  run.Release();
  EXPECT_TRUE(run.toasts->toasts.empty());
  EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 0);
  // Time runs on only from here, and the early tap must not have kept the pad from coming on and
  // checking.
  ASSERT_NE(CheckedStart(run), nullptr);
  EXPECT_TRUE(pad->activeSelf());
}

TEST(GameStartButtonTest, AnAcceptedVersionStartsTheGameOnPointerDownOnceForTwoQuickPresses) {
  VersionServer server;
  TitleRun run(server.Url());
  run.Load();
  GameStartButton* start = CheckedStart(run);
  ASSERT_NE(start, nullptr);
  // Nothing set a body, so the server's own text with 1.0.0 for both keys meets the run's default
  // version. The press below is only meaningful if they match.
  ASSERT_EQ(start->versionState, VersionState::OK);
  run.PressOn("StartBox");  // down only: the action does not wait for the release
  EXPECT_EQ(TitleRun::TraceCount("\"event\":\"scene_change_asked\",\"scene\":\"Main\""), 1);
  EXPECT_TRUE(EventManager::isChangingScene);
  EXPECT_FALSE(start->gameObject().activeSelf());
  run.Release();
  run.PressOn("StartBox");  // the pad is off: nothing more
  run.Release();
  EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 1);
  // The second press never gets as far as EventManager, since the pad is already off. Had it asked
  // again, the request would be counted here as ignored.
  EXPECT_EQ(TitleRun::TraceCount("scene_change_ignored"), 0);
  EXPECT_TRUE(run.toasts->toasts.empty());
}

TEST(GameStartButtonTest, ARefusedPressShowsItsToastEveryTimeFromTheFirstPress) {
  struct Refusal {
    std::string path;
    std::string toast;
    mt::ToastLength length;
  };
  VersionServer server;
  // This body only serves the first round, where 0.9 is not the build's version. The /missing
  // round never fetches it.
  server.SetBody("oldVersion : 0.9\nnewestVersion : 0.9\n");
  const Refusal refusals[] = {
      {"", "A new version is out. Please update the game.", mt::ToastLength::Short},
      {"/missing", "No internet connection. Check your connection and try again.", mt::ToastLength::Long},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.path);
    TitleRun run(server.Url(r.path));
    run.Load();
    ASSERT_NE(CheckedStart(run), nullptr);
    for (int press = 1; press <= 3; ++press) {
      run.PressOn("StartBox");
      // Checked while the pointer is still down, so the toast has to come with the press and not
      // with the release. It is an ASSERT because back() needs a list that is not empty.
      ASSERT_EQ(run.toasts->toasts.size(), static_cast<std::size_t>(press));
      EXPECT_EQ(run.toasts->toasts.back().first, r.toast);
      EXPECT_EQ(run.toasts->toasts.back().second, r.length);
      run.Release();
    }
    EXPECT_EQ(TitleRun::TraceCount("\"event\":\"toast_shown\""), 3);
    EXPECT_EQ(TitleRun::TraceCount("version_checked"), 1) << "a refused press does not check again";
    EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 0);
  }
}

TEST(GameStartButtonTest, EverySwitchOnChecksAgainAndBindsOneMoreEntry) {
  VersionServer server;
  // A refused version keeps the control in place and makes each bound entry leave a toast that can
  // be counted. An accepted one would start the game without a toast.
  server.SetBody("newestVersion : 0.9\n");
  TitleRun run(server.Url());
  run.Load();
  GameStartButton* start = CheckedStart(run);
  ASSERT_NE(start, nullptr);
  start->gameObject().SetActive(false);
  start->gameObject().SetActive(true);
  // The first check already counts as one, so the wait is for a total of two. The press comes
  // after it, when the second result is known.
  run.RunUntil([] { return TitleRun::TraceCount("version_checked") == 2; }, 1);
  ASSERT_EQ(TitleRun::TraceCount("version_checked"), 2);
  run.PressOn("StartBox");
  EXPECT_EQ(run.toasts->toasts.size(), 2u) << "one toast per bound entry";
}

}  // namespace
}  // namespace mergetide
