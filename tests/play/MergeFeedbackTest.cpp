/*
 * Checks the show around a merge: the points that pop up, the chain counter, the big burst with
 * its camera shake, and the survivor's squash. The tests raise the manager's merged event
 * themselves and then read the feedback object, the camera and the piece as frames go by. The
 * effects may change only what is drawn, so body size and pointer mapping are checked alongside,
 * and a pause must hold them where they are.
 */
#include "PlaySession.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/MergeFeedback.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"

namespace mergetide::testing {
namespace {

class MergeFeedbackTest : public PlaySession {
 protected:
  void SetUp() override {
    PlaySession::SetUp();
    feedback = mt::GameObject::FindObjectsOfType<MergeFeedback>().front();
  }
  // A survivor of `level` at `at` whose merge is announced now.
  Dongle* Merge(int level, mt::Vec3 at) {
    // No second piece is needed, since the event is invoked by hand with the piece still at the
    // level that merged. The 20 frames let its pop-in finish first, and they count as time between
    // two calls.
    Dongle* piece = Place(level, at, false);
    Frames(20);
    manager->merged.Invoke(*piece);
    return piece;
  }
  // The first label in use, or null when none is showing.
  const MergeFeedback::PopLabel* LivePop() const {
    for (const auto& pop : feedback->pops) {
      if (pop.rect->gameObject().activeSelf()) return &pop;
    }
    return nullptr;
  }
  MergeFeedback* feedback = nullptr;
};

TEST_F(MergeFeedbackTest, APopShowsTheMergesPointsRisesAndFades) {
  Merge(3, {0, -3, 0});
  Frames(1);
  const MergeFeedback::PopLabel* pop = LivePop();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->label->text(), "+8") << "the absorbed 3 is worth 8";
  const float y = pop->rect->anchoredPosition().y;
  Seconds(0.5);
  EXPECT_GT(pop->rect->anchoredPosition().y, y);
  Seconds(0.2);
  EXPECT_LT(pop->label->color().a, 1.0f);
  Seconds(0.3);
  EXPECT_EQ(LivePop(), nullptr) << "gone after its life";
}

TEST_F(MergeFeedbackTest, SpecialMergesPopNoPoints) {
  Merge(Dongle::kSpecialLevel, {0, -3, 0});
  Frames(1);
  EXPECT_EQ(LivePop(), nullptr);
}

TEST_F(MergeFeedbackTest, MergesWithinASecondCountAsAChain) {
  Merge(1, {-2, -3, 0});
  EXPECT_FALSE(feedback->chain.rect->gameObject().activeSelf()) << "one merge is no chain";
  // The second Merge() spends 20 frames, about 0.33 s, before its event, so the two merges are
  // about 0.93 s apart, just within the second.
  Seconds(0.6);
  Merge(1, {2, -3, 0});
  Frames(1);
  EXPECT_EQ(feedback->chainCount(), 2);
  EXPECT_TRUE(feedback->chain.rect->gameObject().activeSelf());
  EXPECT_EQ(feedback->chain.label->text(), "Chain \u00d72");
  Seconds(1.2);
  Merge(1, {0, -3, 0});
  EXPECT_EQ(feedback->chainCount(), 1) << "more than a second later: a new chain";
  Seconds(1.5);
  EXPECT_FALSE(feedback->chain.rect->gameObject().activeSelf());
}

TEST_F(MergeFeedbackTest, FromLevelSevenUpTheBurstIsBiggerAndThePictureShakesButNotThePointer) {
  mt::Camera* camera = mt::Camera::main();
  // Taken before any shake, to compare with the same screen point while the draw offset is not
  // zero.
  const mt::Vec3 pointerWorld = camera->ScreenToWorldPoint({270, 600});
  Merge(5, {0, -3, 0});  // makes a 6: no shake
  Frames(2);
  EXPECT_EQ(camera->drawOffset.x, 0.0f);
  EXPECT_EQ(feedback->bigBurst->particleCount(), 0u);

  Merge(6, {0, -3, 0});  // makes a 7
  Frames(2);
  EXPECT_GT(feedback->bigBurst->particleCount(), 0u);
  EXPECT_NE(camera->drawOffset.x, 0.0f);
  EXPECT_EQ(camera->ScreenToWorldPoint({270, 600}).x, pointerWorld.x) << "the pointer's world does not move";
  Seconds(0.5);
  EXPECT_EQ(camera->drawOffset.x, 0.0f);
  EXPECT_EQ(camera->drawOffset.y, 0.0f);
}

TEST_F(MergeFeedbackTest, TheSurvivorSquashesAndSettlesBackWithoutChangingItsBody) {
  Dongle* piece = Merge(2, {0, -3, 0});
  const float scale = piece->transform().localScale.x;
  Frames(6);
  EXPECT_GT(piece->spriteRenderer->drawScale.x, 1.0f);
  EXPECT_LT(piece->spriteRenderer->drawScale.y, 1.0f);
  EXPECT_EQ(piece->transform().localScale.x, scale) << "the body keeps its size";
  Seconds(0.5);
  EXPECT_EQ(piece->spriteRenderer->drawScale.x, 1.0f);
  EXPECT_EQ(piece->spriteRenderer->drawScale.y, 1.0f);
}

TEST_F(MergeFeedbackTest, EverythingStandsStillWhilePaused) {
  Dongle* piece = Merge(7, {0, -3, 0});
  Frames(3);
  manager->GamePauseAndResume();
  const MergeFeedback::PopLabel* pop = LivePop();
  ASSERT_NE(pop, nullptr);
  const mt::Vec2 at = pop->rect->anchoredPosition();
  const mt::Vec2 squash = piece->spriteRenderer->drawScale;
  const mt::Vec2 shake = mt::Camera::main()->drawOffset;
  // These 90 frames are 1.5 s, longer than a pop lives or a shake lasts, so either would have
  // ended by now had it kept running.
  Frames(90);
  EXPECT_EQ(pop->rect->anchoredPosition().y, at.y);
  EXPECT_EQ(piece->spriteRenderer->drawScale.x, squash.x);
  EXPECT_EQ(mt::Camera::main()->drawOffset.x, shake.x);
  manager->GamePauseAndResume();
  Frames(2);
  EXPECT_NE(pop->rect->anchoredPosition().y, at.y);
}

}  // namespace
}  // namespace mergetide::testing
