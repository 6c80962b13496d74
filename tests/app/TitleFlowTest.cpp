/*
 * Drives the title scene in-process with the autoplay bot and judges each run by the text of its
 * event trace. One test gives the run a version server that answers and follows it through two
 * games; the other gives it a stopped server and expects it to stay on the title. Start hooks the
 * scene listener and adds the bot before loading, and the tests then advance the app and count or
 * search trace lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "gui/Button.h"
#include "gui/RectTransform.h"
#include "play/GameManager.h"
#include "scenes/MainScene.h"
#include "scenes/TitleRun.h"
#include "scenes/UiBuilder.h"
#include "shell/EventManager.h"
#include "shell/VersionServer.h"

namespace mergetide {
namespace {

using testing::TitleRun;

// The end panel's way back to the title, for builds whose panel does not have one yet.
void EnsureReturnTitleButton(mt::Scene& scene) {
  if (scene.name() != MainScene::name) return;
  mt::GameObject* canvas = nullptr;
  for (const auto& root : scene.roots()) {
    if (root->name == "Canvas") canvas = root.get();
  }
  mt::GameObject* end = canvas ? canvas->FindChild("EndGroup") : nullptr;
  // A panel that already has the button is left alone, so calling this on each scene load never
  // adds a second one.
  if (!end || end->FindPath("ReturnTitleBtn")) return;
  mt::RectTransform& rect = UiBuilder::Rect(end, "ReturnTitleBtn", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, -600}, {560, 130});
  UiBuilder::AddButton(rect, mt::Color::White(), "Title", 44)->onClick.AddListener([] {
    // The hub is looked up at the click, not captured when the button is made; with none there,
    // the click does nothing.
    if (EventManager* hub = EventManager::instance) hub->ChangeScene("Title");
  });
}

// The run's notable lines, in order: each `wanted` text must come after the one before.
std::vector<std::size_t> FindInOrder(const std::string& trace, const std::vector<std::string>& wanted) {
  std::vector<std::size_t> at;
  std::size_t from = 0;
  for (const std::string& text : wanted) {
    const std::size_t found = trace.find(text, from);
    at.push_back(found);
    // A miss ends the list with npos, so the result can be shorter than `wanted`: with the second
    // of three texts missing, it holds two entries.
    if (found == std::string::npos) break;
    // Searching on from the end of the match makes a text wanted twice, such as title_ready, need
    // two separate lines.
    from = found + text.size();
  }
  return at;
}

class TitleFlowTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t seed = 10;

  void Start(TitleRun& run) {
    run.app->scenes().sceneLoaded.AddListener([](mt::Scene& scene) {
      // The first test's steps match this line's event and field names.
      mt::Trace::Event("scene_activated").Field("scene", scene.name());
      EnsureReturnTitleButton(scene);
    });
    // In the persistent scene the bot outlasts the changes between Title and Main, so it can play
    // the second game too.
    run.app->scenes().persistentScene().CreateObject("AutoplayBot")->AddComponent<AutoplayBot>(seed);
    run.Load();
  }
};

TEST_F(TitleFlowTest, WithTheServerTheBotPlaysGoesBackToTheTitleAndPlaysASecondGame) {
  testing::VersionServer server;
  server.SetBody("oldVersion : 0.9.0\nnewestVersion : 1.0.0\n");
  TitleRun run(server.Url(), "1.0.0", seed);
  Start(run);
  // The bot's own first game would last some six minutes: after its first few drops the
  // first game is ended as an overfull container ends it; the second one runs its course.
  ASSERT_TRUE(run.RunUntil([] { return TitleRun::TraceCount("\"event\":\"piece_dropped\"") >= 5; }, 60));
  auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
  ASSERT_EQ(managers.size(), 1u);
  managers.front()->GameOver();
  const bool second = run.RunUntil([] { return TitleRun::TraceCount("\"event\":\"game_started\"") >= 2; }, 120);
  const std::string trace = mt::Trace::Captured();
  // Shows the trace's last 3000 characters: one of 5000 is cut from 2000. The size check keeps the
  // unsigned subtraction from wrapping on a shorter trace.
  ASSERT_TRUE(second) << trace.substr(trace.size() > 3000 ? trace.size() - 3000 : 0);
  const std::vector<std::string> steps = {
      "\"event\":\"title_ready\"",
      "\"event\":\"version_checked\",\"state\":\"OK\"",
      "\"event\":\"scene_change_asked\",\"scene\":\"Main\"",
      "\"event\":\"scene_activated\",\"scene\":\"Main\"",
      "\"event\":\"game_started\"",
      "\"event\":\"game_over\"",
      "\"event\":\"scene_change_asked\",\"scene\":\"Title\"",
      "\"event\":\"scene_activated\",\"scene\":\"Title\"",
      "\"event\":\"title_ready\"",
      "\"event\":\"version_checked\",\"state\":\"OK\"",
      "\"event\":\"scene_activated\",\"scene\":\"Main\"",
      "\"event\":\"game_started\"",
  };
  const auto at = FindInOrder(trace, steps);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // After a miss at step 5, `at` has six entries: i = 5 reports the missing text, and i = 6
    // stops here before reading past the end.
    ASSERT_LT(i, at.size());
    EXPECT_NE(at[i], std::string::npos) << "missing, in order: " << steps[i];
  }
  EXPECT_EQ(TitleRun::TraceCount("toast_shown"), 0);
}

TEST_F(TitleFlowTest, WithoutTheServerTheTouchShowsTheNoConnectionToastAndTheGameNeverStarts) {
  testing::VersionServer closed;
  // The address is taken while the server still runs, then the server is stopped, so nothing
  // answers there.
  const std::string refused = closed.Url();
  closed.Stop();
  TitleRun run(refused);
  Start(run);
  run.app->RunSeconds(20);
  EXPECT_EQ(TitleRun::TraceCount("\"event\":\"version_checked\",\"state\":\"NoInternet\""), 1);
  EXPECT_GE(TitleRun::TraceCount("\"event\":\"toast_shown\",\"text\":\"No internet connection."), 2)
      << "the bot touched, and touched again";
  ASSERT_FALSE(run.toasts->toasts.empty());
  EXPECT_EQ(run.toasts->toasts.front().second, mt::ToastLength::Long);
  EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 0);
  // Matches the scene field of any event, so neither a request for Main nor its activation may
  // appear.
  EXPECT_EQ(TitleRun::TraceCount("\"scene\":\"Main\""), 0);
}

}  // namespace
}  // namespace mergetide
