/*
 * Checks that the screen size does not alter the bot's play, first by comparing whole traces of a
 * minute's game, then by turning aim points into screen points and back.
 */
#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "render/Camera.h"
#include "scenes/MainScene.h"
#include "scenes/TitleRun.h"
#include "shell/VersionServer.h"

namespace mergetide {
namespace {

using testing::TitleRun;

// A minute of the bot's play straight in "Main" on a screen of that size; the trace.
std::string PlayAMinute(int width, int height, std::uint64_t seed) {
  TitleRun run("http://127.0.0.1:9", "1.0.0", seed);
  run.input->SetScreenSize(width, height);
  run.app->scenes().persistentScene().CreateObject("AutoplayBot")->AddComponent<AutoplayBot>(seed);
  run.Load(MainScene::name);
  run.app->RunSeconds(60);
  return mt::Trace::Captured();
}

TEST(AutoplayBotTest, TheSameSeedPlaysTheSameGameAtEveryScreenSize) {
  const std::string reference = PlayAMinute(540, 1200, 3);
  // Both events must occur, or equal traces could merely mean that nothing happened.
  ASSERT_NE(reference.find("\"event\":\"piece_dropped\""), std::string::npos);
  ASSERT_NE(reference.find("\"event\":\"merge\""), std::string::npos);
  for (auto [w, h] : {std::pair{1080, 2400}, std::pair{720, 1600}, std::pair{600, 1300}, std::pair{1125, 2436}}) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole traces.
    EXPECT_TRUE(PlayAMinute(w, h, 3) == reference) << w << "x" << h << " played another game";
  }
}

TEST(AutoplayBotTest, TheAimIsReadBackAsExactlyTheWorldXMeant) {
  TitleRun run("http://127.0.0.1:9");
  run.Load(MainScene::name);
  for (auto [w, h] : {std::pair{540, 1200}, std::pair{1080, 2400}, std::pair{777, 1333}}) {
    run.input->SetScreenSize(w, h);
    mt::Camera* camera = mt::Camera::main();
    ASSERT_NE(camera, nullptr);
    int exact = 0;
    for (int i = -460; i <= 460; ++i) {
      // Steps of 1/128 are exact in a float, here from -3.59375 to 3.59375, so == is a fair test;
      // 460 on each side plus zero makes the 921 points expected below.
      const float x = static_cast<float>(i) / 128;
      exact += camera->ScreenToWorldPoint(AutoplayBot::ScreenPointFor(x, 0)).x == x;
    }
    EXPECT_EQ(exact, 921) << w << "x" << h;
  }
}

}  // namespace
}  // namespace mergetide
