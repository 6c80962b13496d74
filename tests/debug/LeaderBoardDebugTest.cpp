/*
 * Runs the leaderboard debug scene against a fake server on loopback, or against one that has been
 * stopped. Load installs the service, signs in if asked, and only then loads the scene, so each
 * test chooses what the scene finds at its start. Two clocks matter: the scene's waits run on game
 * time, counted in frames, while server answers take real time. Seconds therefore serves the exact
 * waits and RunUntil the answers.
 */
#include "debug/LeaderBoardDebug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/Button.h"
#include "gui/InputField.h"
#include "gui/Text.h"
#include "core/Time.h"
#include "platform/services/FakeLeaderboardServer.h"
#include "render/RenderSystem.h"
#include "scenes/LeaderboardDebugScene.h"
#include "services/HttpLeaderboardService.h"
#include "shell/LeaderboardName.h"

namespace mergetide {
namespace {

const mt::Color kGrey{0.5f, 0.5f, 0.5f, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kPink{1, 0, 1, 1};

/// The leaderboard debug scene, against a fake server or (serverUp false) none.
class LeaderBoardDebugTest : public ::testing::Test {
 protected:
  void Load(bool serverUp, bool signInFirst) {
    mt::Log::SetEcho(false);
    // The stopped server's address is still handed to the service, so its requests go where nobody
    // answers.
    if (!serverUp) server.Stop();
    mt::HttpLeaderboardSettings settings;
    settings.serverUrl = server.Url();
    settings.boardAliases = {{std::string(LeaderboardServiceId(LeaderboardName::WorldRecords)), "WorldRecords"}};
    service = &app.Install<mt::LeaderboardService>(std::make_unique<mt::HttpLeaderboardService>(settings));
    if (signInFirst) {
      service->LogIn();
      // The sign-in has to be complete before the scene loads, or the scene would start with it
      // still pending.
      ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
    }
    Game::RegisterScenes();
    app.scenes().LoadScene(LeaderboardDebugScene::name);
    app.RunFrame();
    // front() needs the component to exist, so the scene is loaded and a frame run first.
    scene = mt::GameObject::FindObjectsOfType<LeaderBoardDebug>().front();
  }
  // The echo setting belongs to the whole process, so it is put back for the tests that follow.
  ~LeaderBoardDebugTest() override { mt::Log::SetEcho(true); }

  // Frames of 1/60 s with a little wall time each, so that loopback answers keep up.
  void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole number
    // loses none: 0.9 s gives 54 frames, 1/60 s gives 1.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      app.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is 5 s of real time. Game time may run much further, since a frame counts as 1/60
    // s but can take little more than 1 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) Seconds(1.0 / 60);
    // Asked once more, so that a condition met in the last frame before the deadline still counts.
    return done();
  }
  const std::string& Message() { return scene->debugLogText->text(); }

  // Declared before the application, so it is destroyed after it: the service never outlives the
  // server it talks to.
  mt::testing::FakeLeaderboardServer server;
  mt::Application app;
  // Not owned here: the application holds the service, and both pointers are null until Load has
  // run.
  mt::LeaderboardService* service = nullptr;
  LeaderBoardDebug* scene = nullptr;
};

TEST_F(LeaderBoardDebugTest, UnreachableServiceShowsTheGreyWaitForASecondThenTheRedFailure) {
  Load(false, false);
  EXPECT_EQ(scene->versionText->text(), "v " + mt::Application::version());
  EXPECT_EQ(scene->deviceTypeText->text(), "기종 : Android");
  EXPECT_EQ(scene->loginStatusText->text(), "서비스 로그인 : 대기중");
  EXPECT_EQ(scene->loginStatusText->color(), kGrey);
  EXPECT_EQ(Message(), "로그인 대기중...");
  EXPECT_EQ(scene->debugLogText->color(), kPink);
  Seconds(0.9);
  EXPECT_EQ(scene->loginStatusText->text(), "서비스 로그인 : 대기중");
  // 0.9 + 0.2 = 1.1 s, just past the one-second wait.
  Seconds(0.2);
  EXPECT_EQ(scene->loginStatusText->text(), "서비스 로그인 : 실패");
  EXPECT_EQ(scene->loginStatusText->color(), kRed);
  EXPECT_EQ(Message(), "로그인 실패!");
  Seconds(3);
  EXPECT_EQ(Message(), "");  // the sequence ended: nothing more is said
  EXPECT_FALSE(scene->isLeaderboardReady);
}

TEST_F(LeaderBoardDebugTest, ARefreshBeforeAnyDataShowsEmptyLinesAndHoldsTheButtonFor2Point5Seconds) {
  Load(false, false);
  // Goes past the failed sign-in at 1 s, so that its message cannot mix with those of the refresh.
  Seconds(1.5);
  scene->RefreshTop5();
  EXPECT_FALSE(scene->RefreshTop5Btn->interactable);
  EXPECT_EQ(Message(), "리더보드 개체 초기화를 다시 시작합니다.");
  scene->RefreshTop5();  // pressed again meanwhile: ignored
  Seconds(2.4);
  EXPECT_FALSE(scene->RefreshTop5Btn->interactable);
  // An entry without data has rank 0, the name (Null) and no score, which leaves two spaces before
  // the last word.
  for (mt::Text* line : scene->top5texts) EXPECT_EQ(line->text(), "랭킹 0위 : (Null),  점");
  EXPECT_EQ(Message(), "Top5 리스트를 새로고침했습니다.");
  // 2.6 s after the press, past the 2.5 s for which the button is held.
  Seconds(0.2);
  EXPECT_TRUE(scene->RefreshTop5Btn->interactable);
}

TEST_F(LeaderBoardDebugTest, SignedInTheBoardIsPreparedAndTheTopFiveShowAtTheNextRefresh) {
  server.Seed("a", "Ann", 500);
  server.Seed("b", "Bo", 300);
  Load(true, true);
  // Signed in already, yet the scene still shows the wait: it looks at the sign-in only after its
  // first second.
  EXPECT_EQ(scene->loginStatusText->text(), "서비스 로그인 : 대기중");
  Seconds(1.1);
  EXPECT_EQ(scene->loginStatusText->text(), "서비스 로그인 : 로그인");
  EXPECT_EQ(scene->loginStatusText->color(), kGreen);
  ASSERT_TRUE(RunUntil([&] { return scene->isLeaderboardReady; }));
  // Preparing the board enters a 0 for the player, which ranks behind Ann's 500 and Bo's 300.
  ASSERT_TRUE(RunUntil([&] { return scene->top5Data[2].rank == 3; }));  // the prepared 0 ranks third
  EXPECT_EQ(scene->top5Data[0].userName, "Ann");
  EXPECT_EQ(scene->top5Data[0].score, "500");
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Info, "리더 보드 데이터를 성공적으로 불러왔습니다."));

  scene->inputField->SetText("777");
  // Changes the local score only; the server hears of it with SubmitScore.
  scene->SetScore();
  EXPECT_EQ(scene->scoreText->text(), "로컬 점수 777");
  EXPECT_EQ(Message(), "로컬 점수 설정 : 777 점");
  scene->SubmitScore();
  ASSERT_TRUE(RunUntil([&] { return Message() == "점수 제출 성공 : 777 점"; }));
  scene->GetPlayerRank();
  // 777 beats Ann's 500, so the player moves from third place to first.
  ASSERT_TRUE(RunUntil([&] { return Message() == "내 랭킹 : 1"; }));
  scene->GetPlayerScore();
  ASSERT_TRUE(RunUntil([&] { return Message() == "리더보드 상의 내 점수 : 777"; }));

  scene->RefreshTop5();
  // The refresh switches the button off at once, so finding it on again means that the refresh has
  // finished.
  ASSERT_TRUE(RunUntil([&] { return scene->RefreshTop5Btn->interactable; }));
  EXPECT_EQ(scene->top5texts[0]->text(), "랭킹 1위 : " + service->localUserName() + ", 777 점");
  EXPECT_EQ(scene->top5texts[1]->text(), "랭킹 2위 : Ann, 500 점");
  // Only three players are on the board, so the fourth line stays without data.
  EXPECT_EQ(scene->top5texts[3]->text(), "랭킹 0위 : (Null),  점");
  if (const char* dir = std::getenv("MERGETIDE_LOOK_DIR")) {
    app.Get<mt::RenderSystem>().RequestScreenshot(std::string(dir) + "/leaderboard-debug.png", mt::Time::time());
    // Gives the requested picture a few frames to be drawn before the test ends.
    Seconds(0.1);
  }
}

}  // namespace
}  // namespace mergetide
