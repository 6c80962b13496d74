#include "app/ContactWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "physics/Rigidbody2D.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "play/MergeFeedback.h"
#include "platform/store/TempDir.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "scenes/MainScene.h"

namespace mergetide {
namespace {

// A headless session played by the bot, as the contact check plays it, with a watch on
// the pieces; `everyFrame` looks at the scene after each frame.
struct BotSession {
  explicit BotSession(std::uint64_t seed) {
    mt::Log::SetEcho(false);
    mt::ApplicationConfig config;
    config.seed = seed;
    config.dataDir = dir.path();
    app = std::make_unique<mt::Application>(config);
    app->Get<mt::Input>().UseScriptedInput();
    Game::RegisterScenes();
    mt::Scene& persistent = app->scenes().persistentScene();
    persistent.CreateObject("AutoplayBot")->AddComponent<AutoplayBot>(seed);
    watch = persistent.CreateObject("ContactWatch")->AddComponent<ContactWatch>();
    app->scenes().LoadScene(MainScene::name);
  }
  ~BotSession() {
    app.reset();
    mt::Log::SetEcho(true);
  }
  void Play(double seconds, const std::function<void()>& everyFrame = {}) {
    const auto frames = static_cast<std::int64_t>(seconds * 60);
    for (std::int64_t i = 0; i < frames; ++i) {
      app->RunFrames(1);
      if (everyFrame) everyFrame();
    }
  }

  mt::testing::TempDir dir;
  std::unique_ptr<mt::Application> app;
  ContactWatch* watch = nullptr;
};

// The short contact check: through a whole game to its end, no same-level pair of pieces,
// neither merging, stays in contact for more than 0.1 s.
TEST(ContactWatchTest, NoSameLevelPairStaysInContactThroughAWholeGame) {
  BotSession session(2);
  // Until the first game over (about six minutes of play with this seed), at most 900 s.
  for (int chunk = 0; chunk < 90 && session.watch->gameOvers() == 0; ++chunk) session.Play(10);
  EXPECT_GE(session.watch->gameOvers(), 1);
  EXPECT_EQ(session.watch->pairsOverLimit(), 0);
  EXPECT_LE(session.watch->longest(), session.watch->limit);
}

TEST(ContactWatchTest, AContactThatOutlastsTheLimitIsCountedOnce) {
  BotSession session(1);
  session.Play(0.5);
  GameManager* manager = mt::GameObject::FindObjectsOfType<GameManager>().front();
  // Two level-2 pieces resting one on the other, weightless, that cannot merge: one has lost its tag.
  Dongle* a = manager->donglePool[3];
  Dongle* b = manager->donglePool[4];
  for (Dongle* piece : {a, b}) {
    piece->level = 2;
    piece->gameObject().SetActive(true);
  }
  b->gameObject().tag = "Untagged";
  a->transform().SetPosition({0, -3, 0});
  b->transform().SetPosition({0, -3 + 1.227f, 0});
  a->rigid->SetGravityScale(0);
  b->rigid->SetGravityScale(0);
  session.Play(0.3);
  a->rigid->SetSimulated(true);
  b->rigid->SetSimulated(true);
  session.Play(1.5);
  EXPECT_EQ(session.watch->pairsOverLimit(), 1);
  EXPECT_GT(session.watch->longest(), 1.0);
}

// The same seed gives the same pops, squashes and shakes, frame by frame.
TEST(MergeFeedbackDeterminismTest, TheSameSeedAnimatesTheSame) {
  auto record = [](std::uint64_t seed) {
    BotSession session(seed);
    std::vector<float> seen;
    int popsSeen = 0;
    session.Play(45, [&] {
      auto feedbacks = mt::GameObject::FindObjectsOfType<MergeFeedback>();
      if (feedbacks.empty()) return;
      for (const auto& pop : feedbacks.front()->pops) {
        if (!pop.rect->gameObject().activeSelf()) continue;
        ++popsSeen;
        seen.push_back(pop.rect->anchoredPosition().y);
      }
      seen.push_back(mt::Camera::main()->drawOffset.x);
      for (Dongle* piece : mt::GameObject::FindObjectsOfType<Dongle>()) seen.push_back(piece->spriteRenderer->drawScale.x);
    });
    EXPECT_GT(popsSeen, 0) << "merges happened";
    return seen;
  };
  EXPECT_EQ(record(3), record(3));
}

}  // namespace
}  // namespace mergetide
