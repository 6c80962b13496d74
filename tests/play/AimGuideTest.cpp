#include "PlaySession.h"
#include "play/AimGuide.h"
#include "render/SpriteRenderer.h"

namespace mergetide::testing {
namespace {

class AimGuideTest : public PlaySession {
 protected:
  void SetUp() override {
    PlaySession::SetUp();
    aim = mt::GameObject::FindObjectsOfType<AimGuide>().front();
  }
  AimGuide* aim = nullptr;
};

TEST_F(AimGuideTest, ThePieceLandsOnTheFloorOrOnThePieceBelow) {
  // Nothing below: the floor.
  EXPECT_FLOAT_EQ(aim->LandingHeight(0, 5, 1, nullptr), aim->floorTop + 0.5f);
  // A piece of diameter 1 resting at (0.6, -6): circles touch when their centres are 1 apart.
  Dongle* below = Place(0, {0.6f, -6, 0});
  below->transform().localScale = {1, 1, 1};
  const float dx = 0.6f;
  EXPECT_NEAR(aim->LandingHeight(0, 5, 1, nullptr), -6 + std::sqrt(1 - dx * dx), 1e-4f);
  // Beside it, out of reach: the floor again.
  EXPECT_FLOAT_EQ(aim->LandingHeight(2, 5, 1, nullptr), aim->floorTop + 0.5f);
  // A held (unsimulated) piece is not something to land on.
  below->rigid->SetSimulated(false);
  EXPECT_FLOAT_EQ(aim->LandingHeight(0, 5, 1, nullptr), aim->floorTop + 0.5f);
}

TEST_F(AimGuideTest, TheGuideShowsWhileAPieceIsHandedOutAndGoesWithTheDrop) {
  EXPECT_FALSE(aim->line->enabled()) << "nothing to aim before the game";
  StartAndWaitForFirstPiece();
  Frames(20);
  ASSERT_TRUE(aim->line->enabled());
  Dongle* piece = manager->lastDongle;
  const mt::Vec3 at = piece->transform().position();
  EXPECT_FLOAT_EQ(aim->line->transform().position().x, at.x);
  EXPECT_FLOAT_EQ(aim->ghost->transform().position().y, aim->floorTop + piece->transform().localScale.x / 2);
  // The line reaches from the piece's foot to the ghost's top.
  const float length = aim->line->transform().localScale.y;
  EXPECT_NEAR(at.y - piece->transform().localScale.x / 2 - length,
              aim->ghost->transform().position().y + piece->transform().localScale.x / 2, 1e-3f);
  HoldAt(1);
  Frames(5);
  Release();
  Frames(2);
  EXPECT_FALSE(aim->line->enabled());
  EXPECT_FALSE(aim->ghost->enabled());
}

}  // namespace
}  // namespace mergetide::testing
