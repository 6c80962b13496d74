/*
 * Plays the warning display against a piece held in the end-line area and checks its three parts:
 * the glowing line, the ring that runs down and the clear face over the tinted piece. Further
 * tests move the piece away or pause the game.
 */
#include "PlaySession.h"
#include "play/DangerDisplay.h"
#include "render/SpriteRenderer.h"

namespace mergetide::testing {
namespace {

class DangerDisplayTest : public PlaySession {
 protected:
  void SetUp() override {
    PlaySession::SetUp();
    danger = mt::GameObject::FindObjectsOfType<DangerDisplay>().front();
    // The line object is switched on by hand, since these tests place pieces without starting a
    // game.
    manager->line->SetActive(true);
  }
  int RingsShown() const {
    int shown = 0;
    for (auto* ring : danger->rings) shown += ring->enabled() ? 1 : 0;
    return shown;
  }
  DangerDisplay* danger = nullptr;
};

TEST_F(DangerDisplayTest, ARingRunsDownTheLastThreeSecondsAndTheFaceStaysClear) {
  // A piece held still inside the end-line area, counting.
  Dongle* piece = Place(4, {0, 4.5f, 0});
  // Without gravity the piece stays in the area, so its time there grows with the seconds run.
  piece->rigid->SetGravityScale(0);
  mt::SpriteRenderer* line = manager->line->GetComponent<mt::SpriteRenderer>();
  Seconds(1.5);
  EXPECT_EQ(RingsShown(), 0) << "no ring before 2 s";
  EXPECT_GT(danger->lineHeat(), 0.9f);
  EXPECT_NE(line->color.g, danger->lineColor.g) << "the line glows red";

  // 2.5 s in the area, past the 2 s mark where the ring appears.
  Seconds(1.0);
  ASSERT_EQ(RingsShown(), 1);
  mt::SpriteRenderer* ring = danger->rings.front();
  mt::SpriteRenderer* face = danger->faces.front();
  EXPECT_EQ(piece->spriteRenderer->color.g, Dongle::kWarningTint.g) << "the warning tint is kept";
  EXPECT_TRUE(face->enabled());
  EXPECT_EQ(face->sprite, danger->faceSprites[4]);
  EXPECT_EQ(face->color.g, 1.0f) << "the face is drawn untinted";
  EXPECT_EQ(face->transform().position().x, piece->transform().position().x);
  const auto early = ring->sprite;
  // Now 4 s in the area, so the ring must show a later frame than at 2.5 s.
  Seconds(1.5);
  EXPECT_NE(ring->sprite, early) << "the ring runs down";
  // Frames are compared by their place in ringFrames, where a lower index means less time left. A
  // sprite that is not in the list gives the list's size, so an unknown late frame fails the
  // check.
  const auto index = [&](const std::shared_ptr<mt::Sprite>& s) {
    return std::find(danger->ringFrames.begin(), danger->ringFrames.end(), s) - danger->ringFrames.begin();
  };
  EXPECT_LT(index(ring->sprite), index(early));
}

TEST_F(DangerDisplayTest, OutOfTheAreaTheLineRestsAndNoRingShows) {
  Dongle* piece = Place(4, {0, 4.5f, 0});
  piece->rigid->SetGravityScale(0);
  Seconds(2.5);
  ASSERT_EQ(RingsShown(), 1);
  piece->transform().SetPosition({0, -3, 0});
  Seconds(0.2);
  EXPECT_EQ(RingsShown(), 0);
  EXPECT_EQ(manager->line->GetComponent<mt::SpriteRenderer>()->color.g, danger->lineColor.g);
}

TEST_F(DangerDisplayTest, ThePulseStandsStillWhilePaused) {
  Dongle* piece = Place(4, {0, 4.5f, 0});
  piece->rigid->SetGravityScale(0);
  // Paused at 2.2 s, when the ring is already showing and both the line colour and the ring frame
  // would otherwise keep changing.
  Seconds(2.2);
  manager->GamePauseAndResume();
  mt::SpriteRenderer* line = manager->line->GetComponent<mt::SpriteRenderer>();
  const mt::Color color = line->color;
  const auto frame = danger->rings.front()->sprite;
  Frames(40);
  EXPECT_EQ(line->color.g, color.g);
  EXPECT_EQ(danger->rings.front()->sprite, frame);
}

}  // namespace
}  // namespace mergetide::testing
