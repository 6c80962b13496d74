/*
 * Follows pieces through their life: held, dropped, merged or hidden, and freed for reuse. The
 * merge rule is tested by handing both pieces a made-up contact, while the other tests let frames
 * run and read the score, timers and transforms afterwards. The end-line tests share two limits: a
 * piece is tinted after 2 s in the area and the game ends just past 5 s. The last tests cover the
 * character that follows the held piece, and the bubbles after a drop.
 */
#include "PlaySession.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collision2D.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"

namespace mergetide::testing {
namespace {

using DongleTest = PlaySession;

// First and Second refer to pieces A and B of a case, not to the order in which they touch.
enum class Survivor { First, Second, Neither };

struct MergeCase {
  const char* name;
  int levelA;
  mt::Vec3 atA;
  int levelB;
  mt::Vec3 atB;
  Survivor survivor;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class MergeRuleTest : public PlaySession, public ::testing::WithParamInterface<MergeCase> {};

// Both pieces see the same contact; exactly the survivor's handling merges.
TEST_P(MergeRuleTest, TheRightPieceSurvivesOrNoneMerges) {
  const MergeCase& c = GetParam();
  Dongle* a = Place(c.levelA, c.atA, false);
  Dongle* b = Place(c.levelB, c.atB, false);
  // A contact names the other piece, so each side gets its own. Both handlers run, A's first, as
  // the rule has to give one survivor whichever is called first.
  mt::Collision2D aSeesB;
  aSeesB.gameObject = &b->gameObject();
  mt::Collision2D bSeesA;
  bSeesA.gameObject = &a->gameObject();
  a->OnCollisionEnter2D(aSeesB);
  b->OnCollisionEnter2D(bSeesA);

  // Both merging pieces have isMerge set; the collider tells them apart. The absorbed piece has it
  // off, while the survivor keeps it on as it goes up a level.
  auto absorbed = [](Dongle* d) { return d->isMerge && !d->circleCollider->enabled(); };
  auto levelling = [](Dongle* d) { return d->isMerge && d->circleCollider->enabled(); };
  switch (c.survivor) {
    case Survivor::First:
      EXPECT_TRUE(levelling(a));
      EXPECT_TRUE(absorbed(b));
      break;
    case Survivor::Second:
      EXPECT_TRUE(levelling(b));
      EXPECT_TRUE(absorbed(a));
      break;
    case Survivor::Neither:
      EXPECT_FALSE(a->isMerge);
      EXPECT_FALSE(b->isMerge);
      break;
  }
}

// The lower piece survives, and at equal height the one further right: with A at (1, -5) and B at
// (0, -5), A stays. The "EitherWay" rows swap the places, to show that the order of the calls does
// not decide. At the very same spot neither side wins, so nothing merges. The names become part of
// the test names and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRuleTest,
    ::testing::Values(MergeCase{"LowerSurvives", 3, {0, -5, 0}, 3, {0.5f, -4, 0}, Survivor::First},
                      MergeCase{"LowerSurvivesEitherWay", 3, {0, -4, 0}, 3, {0.5f, -5, 0}, Survivor::Second},
                      MergeCase{"EqualHeightRightSurvives", 2, {1, -5, 0}, 2, {0, -5, 0}, Survivor::First},
                      MergeCase{"EqualHeightRightSurvivesEitherWay", 2, {0, -5, 0}, 2, {1, -5, 0}, Survivor::Second},
                      MergeCase{"SamePlaceNeither", 2, {0, -5, 0}, 2, {0, -5, 0}, Survivor::Neither},
                      MergeCase{"LevelTenNeverMerges", 10, {0, -5, 0}, 10, {0, -1, 0}, Survivor::Neither},
                      MergeCase{"LevelNineMerges", 9, {0, -5, 0}, 9, {0, -1, 0}, Survivor::First},
                      MergeCase{"SpecialPiecesMerge", 999, {0, -5, 0}, 999, {0, -4, 0}, Survivor::First},
                      MergeCase{"SpecialAndOrdinaryDoNot", 999, {0, -5, 0}, 0, {0, -4, 0}, Survivor::Neither},
                      MergeCase{"DifferentLevelsDoNot", 3, {0, -5, 0}, 4, {0, -4, 0}, Survivor::Neither}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DongleTest, TwoLevelNinePiecesMakeALevelTenAndAdd512) {
  manager->bottom->SetActive(true);
  Dongle* low = Place(9, {-0.5f, -5, 0});
  Dongle* high = Place(9, {0.5f, -1, 0});
  Seconds(2);
  // Takes whichever piece is still active as the survivor, since this test is about the result and
  // not about which one stays.
  Dongle* survivor = low->gameObject().activeSelf() ? low : high;
  Dongle* gone = survivor == low ? high : low;
  EXPECT_FALSE(gone->gameObject().activeSelf());
  EXPECT_EQ(survivor->level, 10);
  // The points are 2 to the level of the absorbed piece: 2^9 = 512. They are counted once, as is
  // the merge trace, although two pieces took part.
  EXPECT_EQ(static_cast<int>(manager->score), 512);
  EXPECT_EQ(manager->maxLevel, 10);
  EXPECT_FALSE(survivor->isMerge);
  EXPECT_EQ(TraceCount("merge"), 1);
}

TEST_F(DongleTest, TwoSpecialPiecesBothVanishWithoutPoints) {
  manager->bottom->SetActive(true);
  int maxLevelBefore = manager->maxLevel;
  // Level 999 marks the special pieces. They must skip both the 2-to-the-level score and the rise
  // of maxLevel, and no survivor is left.
  Dongle* a = Place(999, {0, -6, 0});
  Dongle* b = Place(999, {0.2f, -4, 0});
  Seconds(2);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_EQ(static_cast<int>(manager->score), 0);
  EXPECT_EQ(manager->maxLevel, maxLevelBefore);
}

TEST_F(DongleTest, AHiddenPieceScoresTwoToItsLevelOnItsTwentiethFrame) {
  Dongle* piece = Place(4, {0, -3, 0}, false);
  piece->Hide({2, -3, 0});
  // Frame 19 is the last one before the end: the piece is still active and nothing has been
  // scored. The next frame adds 2^4 = 16 and frees the piece at once.
  Frames(19);
  EXPECT_EQ(static_cast<int>(manager->score), 0);
  EXPECT_TRUE(piece->gameObject().activeSelf());
  Frames(1);
  EXPECT_EQ(static_cast<int>(manager->score), 16);
  EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(DongleTest, AFreedPieceIsResetForItsNextUse) {
  Dongle* piece = Place(5, {1, -3, 0});
  piece->Hide(Dongle::kVanishInPlace);
  // Hiding takes 20 frames, so 25 leave a few to spare.
  Frames(25);
  ASSERT_FALSE(piece->gameObject().activeSelf());
  EXPECT_EQ(piece->level, 0);
  EXPECT_FALSE(piece->isMerge);
  EXPECT_FALSE(piece->isDrag);
  EXPECT_EQ(piece->transform().localScale, mt::Vec3::Zero());
  EXPECT_EQ(piece->transform().localPosition, mt::Vec3::Zero());
  EXPECT_FALSE(piece->rigid->simulated());
  // Hiding turned the collider off; it must be on again, or the reused piece would touch nothing.
  EXPECT_TRUE(piece->circleCollider->enabled());
}

TEST_F(DongleTest, LingeringOverTheEndLineTintsThePieceThenEndsTheGame) {
  manager->line->SetActive(true);
  Dongle* piece = Place(2, {0, MainScene::lineY + 1.5f, 0});
  // Without gravity the piece hovers in the area, so its timer matches the seconds run.
  piece->rigid->SetGravityScale(0);
  Seconds(1.9);
  EXPECT_EQ(piece->spriteRenderer->color, mt::Color::White());
  // 2.1 s in all, just past the tint limit and far from the end. With the 2.75 s below it comes to
  // 4.85 s, and with the last 0.3 s to 5.15 s.
  Seconds(0.2);
  EXPECT_EQ(piece->spriteRenderer->color, Dongle::kWarningTint);
  EXPECT_FALSE(manager->isGameOver);
  // The end comes just past 5 s over the line, not before.
  Seconds(2.75);
  EXPECT_FALSE(manager->isGameOver) << "4.85 s over the line";
  Seconds(0.3);
  EXPECT_TRUE(manager->isGameOver) << "5.15 s over the line";
}

TEST_F(DongleTest, LeavingTheEndLineAreaResetsTheTimerAndTheTint) {
  manager->line->SetActive(true);
  Dongle* piece = Place(2, {0, MainScene::lineY + 1.5f, 0});
  piece->rigid->SetGravityScale(0);
  Seconds(3);
  // Makes sure the timer really ran and passed the tint limit, so that the zero and the white
  // below prove a reset.
  ASSERT_GT(piece->lineTimer, 2.5f);
  piece->transform().SetPosition({0, -3, 0});
  Seconds(0.1);
  EXPECT_EQ(piece->lineTimer, 0.0f);
  EXPECT_EQ(piece->spriteRenderer->color, mt::Color::White());

  // Back in: counting starts again from nothing.
  piece->transform().SetPosition({0, MainScene::lineY + 1.5f, 0});
  // Stops any movement left over, so the piece stays in the area for the second count.
  piece->rigid->SetVelocity({0, 0});
  // The two stays add up to 6 s, more than the limit of 5 s; the game goes on only because the
  // first stay was forgotten.
  Seconds(3);
  EXPECT_NEAR(piece->lineTimer, 3.0f, 0.1f);
  EXPECT_FALSE(manager->isGameOver);
}

// The piece never resets its own timer when freed: it relies on hiding (collider off)
// counting as leaving the area, so that a reused piece starts afresh.
TEST_F(DongleTest, APieceCashedInInsideTheEndLineAreaIsFreedWithAZeroTimerAndNoTint) {
  manager->line->SetActive(true);
  Dongle* piece = Place(2, {0, MainScene::lineY + 1.5f, 0});
  piece->rigid->SetGravityScale(0);
  Seconds(3);
  // Confirms that the piece is past the tint limit when it is hidden. The test never moves it out
  // of the area, so the reset has to come from the hiding itself.
  ASSERT_EQ(piece->spriteRenderer->color, Dongle::kWarningTint);
  piece->Hide(Dongle::kVanishInPlace);
  Seconds(1);
  ASSERT_FALSE(piece->gameObject().activeSelf());
  EXPECT_EQ(piece->lineTimer, 0.0f);
  EXPECT_EQ(piece->spriteRenderer->color, mt::Color::White());
}

TEST_F(DongleTest, AHeldPieceIsNotSimulatedAndCountsNoEndLineTime) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  EXPECT_FALSE(piece->rigid->simulated());
  // Longer than the 5 s that would end the game if a held piece were counted.
  Seconds(7);
  EXPECT_EQ(piece->lineTimer, 0.0f);
  EXPECT_FALSE(manager->isGameOver);
  EXPECT_NEAR(piece->transform().position().y, MainScene::hangY, 1e-4f);
}

TEST_F(DongleTest, TheCharacterFollowsTheHeldPieceAndHerChildLagsBehind) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  mt::GameObject* girl = mt::GameObject::Find("girl_sd");
  mt::GameObject* child = girl->children().front().get();
  const float girlY = girl->transform().position().y;
  HoldAt(2);
  Frames(3);
  const float childBefore = child->transform().position().x;
  const float girlBefore = girl->transform().position().x;
  // The test works out one frame by hand. The child first moves by as much as the girl did, then
  // goes a fifth of the way to the piece: carried to 1 with the piece at 2, she ends at 0.2 * 2 +
  // 0.8 * 1 = 1.2.
  Frames(1);
  // Her child is carried along with her, then closes a fifth of the gap to the piece.
  float pieceX = piece->transform().position().x;
  float carried = childBefore + (girl->transform().position().x - girlBefore);
  EXPECT_NEAR(child->transform().position().x, 0.2f * pieceX + 0.8f * carried, 1e-4f);
  // Each frame leaves four fifths of the gap, so after 120 frames nothing measurable remains.
  Frames(120);
  const float s = piece->transform().localScale.x;
  // The girl stands two thirds of the piece's scale to its right: for a scale of 0.6 that is 0.4.
  EXPECT_NEAR(girl->transform().position().x, piece->transform().position().x + s * 2 / 3, 1e-3f);
  EXPECT_FLOAT_EQ(girl->transform().position().y, girlY) << "only x changes";
  EXPECT_NEAR(child->transform().position().x, piece->transform().position().x, 1e-3f);
}

TEST_F(DongleTest, HeldAtEitherWallTheCharacterStaysWholeOnScreen) {
  StartAndWaitForFirstPiece();
  mt::GameObject* girl = mt::GameObject::Find("girl_sd");
  const auto* look = girl->GetComponent<mt::SpriteRenderer>();
  mt::Camera* camera = mt::Camera::main();
  // The orthographic size is half the view's height; times width over height it gives half the
  // width. The check against both edges assumes a camera centred on x = 0.
  const float viewHalf = camera->orthographicSize * camera->aspect();
  // Both sides are tried because the girl stands to the right of the piece, so the two walls are
  // not mirror images for her.
  for (float x : {4.5f, -4.5f}) {
    HoldAt(x);
    Frames(90);
    const auto box = look->bounds();
    EXPECT_LE(box.max().x, viewHalf + 1e-3f) << x;
    EXPECT_GE(box.min().x, -viewHalf - 1e-3f) << x;
  }
}

TEST_F(DongleTest, WithoutAPiecesParentAHeldPieceHangsAtItsOwnHeight) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  // The group is taken away while the piece is held, so the following code must cope with a null
  // and keep the height the piece already has.
  manager->dongleGroup = nullptr;
  const float y = piece->transform().position().y;
  HoldAt(2);
  Frames(60);
  EXPECT_TRUE(piece->isDrag);
  EXPECT_GT(piece->transform().position().x, 1.9f) << "it still follows the pointer";
  EXPECT_FLOAT_EQ(piece->transform().position().y, y);
}

TEST_F(DongleTest, ADroppedPieceBlowsBubblesWhenItEntersTheWater) {
  manager->bottom->SetActive(true);
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  HoldAt(0);
  Frames(20);
  Release();
  // Gives the piece time to fall from where it hangs into the water.
  Seconds(1.5);
  EXPECT_TRUE(piece->bubbleEffect->isPlaying());
  // At least one, not exactly one, so that other sounds played in the same time do not break the
  // test.
  EXPECT_GE(TraceCount("sfx_played"), 1);
}

}  // namespace
}  // namespace mergetide::testing
