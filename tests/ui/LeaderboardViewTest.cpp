#include "ui/LeaderboardView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/OnlineSession.h"
#include "services/LocalizedTextStore.h"
#include "localization/LanguageCode.h"
#include "input/Input.h"
#include "play/GameManager.h"
#include "render/SceneRenderer.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "shell/RecordingLeaderboard.h"
#include "shell/ReplayWatcher.h"

namespace mergetide::testing {
namespace {

class LeaderboardViewTest : public OnlineSession {
 protected:
  void BeforeLoad() override {
    using Server = mt::testing::FakeLeaderboardServer;
    // Every third racer's best has a replay to watch.
    for (int i = 0; i < 60; ++i) {
      server.Seed(Server::Numbered("s", i), Server::Numbered("Racer ", i), 9000 - 100 * i,
                  i % 3 == 0 ? Server::Numbered("r", i) : "");
    }
    OnlineSession::BeforeLoad();
  }
  LeaderboardView& View() { return *mt::GameObject::FindObjectsOfType<LeaderboardView>().front(); }
  std::string Text(const char* key) { return app->Get<mt::LocalizedTextStore>().GetText(key); }
  bool Loaded() { return !View().isLoading(); }
  int RowsShown(const std::vector<LeaderboardRow>& rows) {
    int shown = 0;
    for (const LeaderboardRow& row : rows) shown += row.root->activeSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(LeaderboardViewTest, OpensOnShowLeaderboardsUIWithTheTopAndThePlayersOwnRows) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  bool submitted = false;
  service->SubmitScore(5450, "WorldRecords", [&](bool ok) { submitted = ok; });  // between 5500 and 5400: rank 37
  ASSERT_TRUE(RunUntil([&] { return submitted; }));

  LeaderboardView& view = View();
  EXPECT_FALSE(view.isOpen());
  service->ShowLeaderboardsUI();
  ASSERT_TRUE(view.isOpen());
  EXPECT_TRUE(view.isLoading());
  EXPECT_EQ(view.messageText->text(), Text("LeaderboardLoadingText"));
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }));

  EXPECT_EQ(view.entries().size(), 50u);
  EXPECT_FALSE(view.messageText->gameObject().activeSelf());
  EXPECT_EQ(RowsShown(view.topRows), 10);
  EXPECT_EQ(view.topRows[0].rank->text(), "1");
  EXPECT_EQ(view.topRows[0].name->text(), "Racer 0");
  EXPECT_EQ(view.topRows[0].score->text(), "9000");
  EXPECT_EQ(view.pageText->text(), "1 - 10");
  EXPECT_FALSE(view.previousPageButton->interactable);

  // Two rows either side of the player's, theirs highlighted.
  EXPECT_EQ(RowsShown(view.aroundRows), 5);
  EXPECT_EQ(view.aroundRows[2].rank->text(), "37");
  EXPECT_EQ(view.aroundRows[2].name->text(), service->localUserName());
  EXPECT_EQ(view.aroundRows[2].background->color(), view.myRowColor);
  EXPECT_NE(view.aroundRows[1].background->color(), view.myRowColor);
  Look("leaderboard-view");

  // Pages of ten, the player's row highlighted there too.
  for (int i = 0; i < 3; ++i) view.NextPage();
  EXPECT_EQ(view.pageText->text(), "31 - 40");
  EXPECT_EQ(view.topRows[6].rank->text(), "37");
  EXPECT_EQ(view.topRows[6].background->color(), view.myRowColor);
  view.NextPage();
  view.NextPage();
  EXPECT_EQ(view.pageText->text(), "41 - 50");
  EXPECT_FALSE(view.nextPageButton->interactable);

  EXPECT_NE(mt::Trace::Captured().find(R"("event":"leaderboard_shown","period":"all")"), std::string::npos);
  view.Close();
  EXPECT_FALSE(view.isOpen());
}

TEST_F(LeaderboardViewTest, TabsLoadTheirPeriodAndAnOldAnswerIsDropped) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  LeaderboardView& view = View();
  view.Open();
  view.SelectTab(2);  // before the all-time answer came
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
  EXPECT_EQ(view.selectedTab(), 2);
  EXPECT_EQ(view.tabImages[2]->color(), view.tabOnColor);
  EXPECT_EQ(view.tabImages[0]->color(), view.tabOffColor);
  EXPECT_EQ(server.Count("GET /v1/leaderboards/WorldRecords"), 2);
  // The player has no score yet: the own rows say how to get one.
  EXPECT_EQ(view.myStatusText->text(), Text("LeaderboardNoRankText"));
  EXPECT_EQ(RowsShown(view.aroundRows), 0);
}

TEST_F(LeaderboardViewTest, RenameTypedIntoTheEntryReachesTheServerAndTheRows) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  LeaderboardView& view = View();
  view.Open();
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
  ASSERT_TRUE(view.renameGroup->activeSelf());
  EXPECT_EQ(view.nameField->text(), service->localUserName());

  // Focusing selects the name; typing replaces it.
  view.nameField->ActivateInputField();
  EXPECT_TRUE(view.nameField->isAllSelected());
  input->TypeText("\x07Zé 🌊\n");  // the bell is dropped
  Frames(1);
  EXPECT_FALSE(view.nameField->isFocused());
  const std::string wanted = "Zé 🌊";
  ASSERT_TRUE(RunUntil([&] { return service->localUserName() == wanted; })) << service->localUserName();
  EXPECT_EQ(server.PlayerById(service->localUserId()).name, wanted);
  EXPECT_TRUE(RunUntil([&] { return Loaded(); }));
  // The view says the name was taken.
  EXPECT_EQ(view.renameStatusText->text(), Text("LeaderboardRenamedText"));

  // Only spaces: nothing is sent.
  view.nameField->SetText("   ");
  view.Rename();
  EXPECT_EQ(server.Count("PUT /v1/players/me"), 2);  // the default name, then the rename

  // The server gone: the unavailable text shows and the old name comes back.
  view.nameField->SetText(" Nobody ");
  server.Stop();
  view.Rename();
  ASSERT_TRUE(RunUntil([&] { return !view.renameStatusText->text().empty(); }));
  EXPECT_EQ(view.renameStatusText->text(), Text("LeaderBoardErrorText"));
  EXPECT_EQ(view.nameField->text(), wanted);
}

// A watcher that keeps what it was handed and answers as the test says.
class KeptReplays : public ReplayWatcher {
 public:
  explicit KeptReplays(Outcome outcome) : outcome_(outcome) {}
  Outcome Watch(const std::string& bytes, const std::string& playerName) override {
    handed.push_back(bytes);
    names.push_back(playerName);
    return outcome_;
  }
  std::vector<std::string> handed;
  std::vector<std::string> names;

 private:
  Outcome outcome_;
};

TEST_F(LeaderboardViewTest, RowsWithAReplayCanBeWatchedAndThePlayersCheckedBestReadsChecking) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  bool submitted = false;
  service->SubmitScore(5450, "WorldRecords", [&](bool ok) { submitted = ok; });  // rank 37, no replay
  ASSERT_TRUE(RunUntil([&] { return submitted; }));
  // A better game of the player's that the server is still checking.
  const std::size_t run = server.AddPendingRun(service->localUserId(), 8850);

  LeaderboardView& view = View();
  service->ShowLeaderboardsUI();
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.topRows[i].watchButton->gameObject().activeSelf(), i % 3 == 0);
    EXPECT_EQ(view.topRows[i].watchText->text(), Text("LeaderboardWatchText"));
  }
  const std::string checking = Text("LeaderboardCheckingText");
  EXPECT_EQ(view.aroundRows[2].score->text(), checking);
  EXPECT_EQ(view.aroundRows[1].score->text(), "5500");
  // Of the rows around the player's, only their own could be watched (and it has no replay).
  EXPECT_FALSE(view.aroundRows[1].watchButton->gameObject().activeSelf()) << "rank 36 is racer 35, who has a replay";
  EXPECT_FALSE(view.aroundRows[2].watchButton->gameObject().activeSelf());
  GameManager& manager = *mt::GameObject::FindObjectsOfType<GameManager>().front();
  EXPECT_EQ(manager.WorldRankText->text(), checking);
  // To look at it in another language: MERGETIDE_LOOK_LANGUAGE=KR (a language button's code).
  if (const char* code = std::getenv("MERGETIDE_LOOK_LANGUAGE")) {
    if (auto language = LanguageFromCode(code)) {
      app->Get<mt::LocalizedTextStore>().SetCurrentLanguage(static_cast<mt::SystemLanguage>(*language));
      view.Close();
      view.Open();
      ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
      manager.WorldRankText->SetText(Text("LeaderboardCheckingText"));
    }
  }
  const char* looked = std::getenv("MERGETIDE_LOOK_LANGUAGE");
  Look(std::string("leaderboard-checking-") + (looked ? looked : "US"));

  // Verified: the board shows the new best with its replay, the top bar the rank.
  server.SetRunStatus(run, "verified");
  view.Close();
  view.Open();
  ASSERT_TRUE(RunUntil([&] { return Loaded() && view.aroundRows[2].score->text() == "8850"; }));
  EXPECT_TRUE(view.aroundRows[2].watchButton->gameObject().activeSelf());
  EXPECT_FALSE(service->IsCheckingRun());
  ASSERT_TRUE(RunUntil([&] { return manager.WorldRankText->text() == "3"; })) << manager.WorldRankText->text();
}

TEST_F(LeaderboardViewTest, AWatchButtonHandsTheDownloadedReplayOverOrSaysInAToastWhyNot) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  server.StoreReplay("r0", "the bytes of racer 0's game");
  server.StoreReplay("r3", "the bytes of racer 3's game");
  // r6 was never stored: the server answers 404.
  struct Case {
    int row;
    ReplayWatcher::Outcome outcome;
    const char* handed;
    const char* toast;  // the text key of the toast, or nothing
  };
  const Case cases[] = {
      {0, ReplayWatcher::Outcome::Playing, "the bytes of racer 0's game", nullptr},
      {1, ReplayWatcher::Outcome::OtherBuild, "the bytes of racer 3's game", "ReplayOtherVersionText"},
      {1, ReplayWatcher::Outcome::Damaged, "the bytes of racer 3's game", "ReplayUnavailableText"},
      {2, ReplayWatcher::Outcome::Playing, nullptr, "ReplayUnavailableText"},
  };
  LeaderboardView& view = View();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto& watcher = static_cast<KeptReplays&>(app->Install<ReplayWatcher>(std::make_unique<KeptReplays>(c.outcome)));
    mt::Trace::Capture();
    view.Open();
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    view.Watch(true, c.row * 3);
    EXPECT_TRUE(view.isDownloading());
    view.Watch(true, 9);  // one download at a time
    ASSERT_TRUE(RunUntil([&] { return !view.isDownloading(); }));
    Frames(2);
    ASSERT_EQ(watcher.handed.size(), c.handed ? 1u : 0u);
    if (c.handed) {
      EXPECT_EQ(watcher.handed[0], c.handed);
      // With the name on the row, for the badge over the playback.
      EXPECT_EQ(watcher.names[0], view.topRows[static_cast<std::size_t>(c.row * 3)].name->text());
      EXPECT_FALSE(watcher.names[0].empty());
    }
    const std::string trace = mt::Trace::Captured();
    if (c.toast) {
      EXPECT_NE(trace.find("\"event\":\"toast_shown\",\"text\":\"" + Text(c.toast) + "\""), std::string::npos) << trace;
      EXPECT_TRUE(view.isOpen());
    } else {
      EXPECT_EQ(trace.find("toast_shown"), std::string::npos);
      EXPECT_FALSE(view.isOpen()) << "the view makes way for the playback";
    }
  }
  // A row without a replay downloads nothing.
  view.Open();
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
  view.Watch(true, 1);
  EXPECT_FALSE(view.isDownloading());
}

// The words of every button of the view (tabs, pages, watch, rename, close) and the name
// caption, drawn in each of the eight languages on a small, a middling and a large screen:
// each stays on one line inside its box.
TEST_F(LeaderboardViewTest, EveryButtonsWordsStandOnOneLineInEveryLanguage) {
  mt::SceneRenderer renderer;
  if (renderer.text().fontPath().find("NotoSansCJK") == std::string::npos) GTEST_SKIP() << "Noto Sans CJK is not installed";
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  LeaderboardView& view = View();
  Seconds(2);  // the intro cover is open
  const std::pair<int, int> screens[] = {{540, 1200}, {600, 1300}, {1080, 2400}};
  for (auto [width, height] : screens) {
    input->SetScreenSize(width, height);
    input->SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    mt::SoftwareRenderTarget target(width, height);
    for (const char* code : {"ES", "KR", "DE", "JP", "US", "RU", "FR", "CN"}) {
      SCOPED_TRACE(std::string(code) + " on " + std::to_string(width) + "x" + std::to_string(height));
      app->Get<mt::LocalizedTextStore>().SetCurrentLanguage(static_cast<mt::SystemLanguage>(*LanguageFromCode(code)));
      view.Close();
      view.Open();
      ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
      ASSERT_TRUE(view.renameGroup->activeInHierarchy());
      renderer.Render(target);

      int checked = 0;
      for (const mt::DrawnText& drawn : renderer.drawnTexts()) {
        const mt::Text& label = *drawn.label;
        const mt::GameObject* holder = label.gameObject().parent();
        const bool onButton = holder && holder->GetComponent<mt::Button>();
        if (!onButton && &label != view.nameLabel) continue;
        const mt::Rect box = label.rectTransform()->rect();
        const mt::Vec2 extent = renderer.LabelExtent(label);
        const std::string name = label.gameObject().name + " \"" + label.text() + "\"";
        ASSERT_GT(extent.x, 0) << name << " is not drawn";
        ++checked;
        EXPECT_TRUE(extent.x <= box.width + 1 && extent.y <= box.height + 1)
            << name << ": " << extent.x << " x " << extent.y << " of words in a " << box.width << " x " << box.height;
        // One line: no taller than the words set unwrapped at the label's own size.
        const float scale = drawn.box.height / box.height;
        auto line = renderer.text().Render(label.text(), static_cast<int>(std::lround(label.fontSize() * scale)), 0,
                                           label.alignment());
        ASSERT_TRUE(line);
        EXPECT_LE(extent.y, line->height / scale * 1.05f)
            << name << " breaks onto more lines (" << line->width / scale << " wide unbroken, in " << box.width << ")";
      }
      EXPECT_GE(checked, 10) << "three tabs, two page buttons, watch buttons, rename, close and the name caption";
    }
  }
}

class OfflineLeaderboardViewTest : public PlaySession {};

TEST_F(OfflineLeaderboardViewTest, WithoutTheServiceTheViewShowsTheUnavailableTextAndNoRename) {
  mt::LeaderboardService::Current().ShowLeaderboardsUI();
  LeaderboardView& view = *mt::GameObject::FindObjectsOfType<LeaderboardView>().front();
  ASSERT_TRUE(view.isOpen());
  Frames(2);
  const std::string unavailable = app->Get<mt::LocalizedTextStore>().GetText("LeaderBoardErrorText");
  EXPECT_EQ(view.messageText->text(), unavailable);
  EXPECT_TRUE(view.messageText->gameObject().activeSelf());
  EXPECT_EQ(view.myStatusText->text(), app->Get<mt::LocalizedTextStore>().GetText("ReLoginLeaderboard"));
  EXPECT_FALSE(view.renameGroup->activeSelf());
  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Warning, "unavailable"));  // the view, not the log, says so
}

}  // namespace
}  // namespace mergetide::testing
