#include "ui/LeaderboardView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/Text.h"
#include "play/OnlineSession.h"
#include "services/LocalizedTextStore.h"
#include "shell/RecordingLeaderboard.h"

namespace mergetide::testing {
namespace {

class LeaderboardViewTest : public OnlineSession {
 protected:
  void BeforeLoad() override {
    using Server = mt::testing::FakeLeaderboardServer;
    for (int i = 0; i < 60; ++i) server.Seed(Server::Numbered("s", i), Server::Numbered("Racer ", i), 9000 - 100 * i);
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

  view.nameField->ActivateInputField();
  input->TypeText("\b\x07Zé 🌊\n");  // the bell is dropped
  Frames(1);
  EXPECT_FALSE(view.nameField->isFocused());
  const std::string wanted = service->localUserName().substr(0, service->localUserName().size() - 1) + "Zé 🌊";
  ASSERT_TRUE(RunUntil([&] { return service->localUserName() == wanted; })) << service->localUserName();
  EXPECT_EQ(server.PlayerById(service->localUserId()).name, wanted);
  EXPECT_TRUE(RunUntil([&] { return Loaded(); }));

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
