#include "PlaySession.h"
#include "core/Log.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "scenes/PieceLooks.h"

namespace mergetide::testing {
namespace {

// Pieces set down in the real physics world without gravity, just touching, so that a
// contact begins and lasts while the pieces stand still.
class MergeWhileTouchingTest : public PlaySession {
 protected:
  // A piece of `level` at `at`, unsimulated until Go(), its look settled.
  Dongle* Rest(int level, mt::Vec3 at) {
    Dongle* piece = Place(level, at, false);
    piece->rigid->SetGravityScale(0);
    return piece;
  }
  // `level`'s piece placed on top of `below`, just touching it (or to its side by `dx`).
  Dongle* RestOn(Dongle* below, int level, float dx = 0) {
    const float reach = (PieceLooks::Diameter(below->level) + PieceLooks::Diameter(level)) / 2 - 0.003f;
    const mt::Vec3 at = below->transform().position();
    return Rest(level, {at.x + dx, at.y + std::sqrt(reach * reach - dx * dx), 0});
  }
  void Go(std::initializer_list<Dongle*> pieces) {
    Frames(20);  // the level's pop-in is over, so the sizes stand
    for (Dongle* piece : pieces) piece->rigid->SetSimulated(true);
  }
  bool Touching(Dongle* a, Dongle* b) const {
    return app->Get<mt::PhysicsWorld>().IsTouching(*a->circleCollider, *b->circleCollider);
  }
  static bool InPlay(Dongle* piece) { return piece->gameObject().activeSelf(); }
};

TEST_F(MergeWhileTouchingTest, PiecesWhoseLevelsMeetAfterALevelUpMerge) {
  // A 3 under a 2; a second 2 lands on the 2, which becomes a 3 while it touches the first 3.
  Dongle* three = Rest(3, {0, -4, 0});
  Dongle* two = RestOn(three, 2);
  Go({three, two});
  Seconds(0.3);
  ASSERT_TRUE(Touching(three, two));
  ASSERT_TRUE(InPlay(three) && InPlay(two)) << "a 3 and a 2 do not merge";

  Dongle* other = RestOn(two, 2, 0.6f);
  Go({other});
  Seconds(1);
  EXPECT_FALSE(InPlay(other));
  EXPECT_TRUE(InPlay(three) != InPlay(two)) << "the two 3s merged";
  Dongle* survivor = InPlay(three) ? three : two;
  EXPECT_EQ(survivor->level, 4);
  EXPECT_EQ(TraceCount("merge"), 2);
}

TEST_F(MergeWhileTouchingTest, PiecesAtRestMergeOnceNeitherIsMerging) {
  // Held back until both bodies sleep: the merge comes all the same, at the next step.
  Dongle* low = Rest(2, {0, -4, 0});
  Dongle* high = RestOn(low, 2);
  high->isMerge = true;
  Go({low, high});
  Seconds(2);
  ASSERT_TRUE(Touching(low, high));
  ASSERT_FALSE(low->rigid->IsAwake() || high->rigid->IsAwake()) << "both asleep";
  ASSERT_EQ(TraceCount("merge"), 0);

  high->isMerge = false;
  Frames(3);
  EXPECT_EQ(TraceCount("merge"), 1);
  EXPECT_TRUE(low->isMerge) << "the lower piece levels up";
}

TEST_F(MergeWhileTouchingTest, PiecesAtTheVerySamePlaceMergeAtOnceIntoTheOlderOne) {
  // Neither is lower nor further right: the older collider survives, at the first touch.
  Dongle* first = Rest(2, {0.5f, -3, 0});
  Dongle* second = Rest(2, {0.5f, -3, 0});
  const bool firstOlder = first->circleCollider->serial() < second->circleCollider->serial();
  Go({first, second});
  const std::int64_t before = app->Get<mt::PhysicsWorld>().stepCount();
  while (TraceCount("merge") == 0 && app->Get<mt::PhysicsWorld>().stepCount() < before + 10) Frames(1);
  ASSERT_EQ(TraceCount("merge"), 1);
  EXPECT_EQ(app->Get<mt::PhysicsWorld>().stepCount(), before + 1) << "merged in the step they met";
  EXPECT_TRUE((firstOlder ? first : second)->isMerge) << "the older piece levels up";
}

struct HeldBackCase {
  const char* name;
  int level;
  bool merges;
  int points;
};

void PrintTo(const HeldBackCase& c, std::ostream* out) { *out << c.name; }

class ContactBegunWhileMergingTest : public MergeWhileTouchingTest,
                                     public ::testing::WithParamInterface<HeldBackCase> {};

// Two same-level pieces meet while one of them is merging: refused then, merged as soon as
// neither merges (level 10 never).
TEST_P(ContactBegunWhileMergingTest, MergeOnceNeitherIsMerging) {
  const HeldBackCase& c = GetParam();
  Dongle* low = Rest(c.level, {0, -4, 0});
  Dongle* high = RestOn(low, c.level);
  high->isMerge = true;
  Go({low, high});
  Seconds(0.3);
  ASSERT_TRUE(Touching(low, high));
  ASSERT_TRUE(InPlay(low) && InPlay(high)) << "refused while merging";

  high->isMerge = false;
  Seconds(1);
  if (!c.merges) {
    EXPECT_TRUE(InPlay(low) && InPlay(high));
    EXPECT_EQ(TraceCount("merge"), 0);
    return;
  }
  EXPECT_EQ(TraceCount("merge"), 1);
  EXPECT_FALSE(InPlay(high)) << "the lower piece survives";
  EXPECT_EQ(static_cast<int>(manager->score), c.points);
  if (c.level == Dongle::kSpecialLevel) {
    EXPECT_FALSE(InPlay(low)) << "a special survivor vanishes too";
  } else {
    EXPECT_EQ(low->level, c.level + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactBegunWhileMergingTest,
                         ::testing::Values(HeldBackCase{"LevelTwo", 2, true, 4},
                                           HeldBackCase{"SpecialPair", Dongle::kSpecialLevel, true, 0},
                                           HeldBackCase{"LevelTenNever", Dongle::kTopLevel, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mergetide::testing
