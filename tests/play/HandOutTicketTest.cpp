#include <functional>
#include <memory>
#include <vector>

#include "PlaySession.h"
#include "core/RandomStream.h"
#include "services/OfflineLeaderboardService.h"

namespace mergetide::testing {
namespace {

// A leaderboard that answers a game's ticket ask when the test says so, with the ticket it holds.
class TicketDesk : public mt::OfflineLeaderboardService {
 public:
  void RequestTicket(std::string_view board, std::function<void(const mt::RunTicket&)> onDone) override {
    askedFor = std::string(board);
    pending = std::move(onDone);
  }
  // Hands the waiting ask its answer: a ticket with `seed`, or (nullopt) none.
  void Answer(std::optional<std::uint64_t> seed) {
    mt::RunTicket ticket;
    ticket.board = askedFor;
    if (seed) {
      ticket.status.success = true;
      ticket.id = "00112233445566778899aabbccddeeff";
      ticket.seed = *seed;
    }
    auto answer = std::exchange(pending, {});
    if (answer) answer(ticket);
  }

  std::string askedFor;
  std::function<void(const mt::RunTicket&)> pending;
};

// A game on a ticket desk, its random source seeded with the parameter.
class HandOutTicketTest : public PlaySession, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  HandOutTicketTest() { seed = GetParam(); }
  void BeforeLoad() override {
    desk = &static_cast<TicketDesk&>(app->Install<mt::LeaderboardService>(std::make_unique<TicketDesk>()));
  }

  // Plays `count` hand-outs, dropping each piece across the container; the level of each piece
  // and of the one previewed after it.
  std::vector<std::pair<int, int>> DealtLevels(int count) {
    std::vector<std::pair<int, int>> dealt;
    for (int i = 0; i < count; ++i) {
      for (int wait = 0; wait < 400 && !manager->lastDongle; ++wait) Frames(1);
      if (!manager->lastDongle) break;
      dealt.emplace_back(manager->presentDongleLevel, manager->futureDongleLevel);
      HoldAt(-2.0f + 0.8f * static_cast<float>(i % 6));
      Frames(3);
      Release();
      Frames(2);
    }
    return dealt;
  }

  TicketDesk* desk = nullptr;
};

TEST_P(HandOutTicketTest, ATicketsSeedDealsTheGamesPiecesWhateverTheGamesOwnSeed) {
  // From level 5 on a draw no longer depends on how high the game got, so the stream alone decides.
  manager->maxLevel = 5;
  manager->GameStart();
  Frames(1);
  EXPECT_EQ(desk->askedFor, "WorldRecords");
  desk->Answer(77);
  const auto dealt = DealtLevels(8);
  ASSERT_EQ(dealt.size(), 8u);
  mt::RandomStream expected(77);
  int next = 0;  // the first piece is always the smallest
  for (const auto& [level, previewed] : dealt) {
    EXPECT_EQ(level, next);
    next = GameManager::DrawNextLevel(5, expected);
    EXPECT_EQ(previewed, next);
  }
  EXPECT_TRUE(manager->ticket().held());
}

TEST_P(HandOutTicketTest, TheFirstPieceWaitsForTheTicketAskAndAGameWithoutATicketIsDealtFromItsOwnSeed) {
  manager->maxLevel = 5;
  manager->GameStart();
  Seconds(3);
  EXPECT_EQ(manager->lastDongle, nullptr) << "no piece before the ask is answered";
  EXPECT_EQ(TraceCount("piece_handed_out"), 0);
  desk->Answer(std::nullopt);
  Frames(1);
  ASSERT_NE(manager->lastDongle, nullptr) << "the first piece comes in the frame of the answer";
  EXPECT_FALSE(manager->ticket().held());
  EXPECT_EQ(TraceCount("ticket_taken"), 1);
}

INSTANTIATE_TEST_SUITE_P(GameSeeds, HandOutTicketTest, ::testing::Values(1u, 2u));

// The previews of the first pieces of a game without a ticket (the offline leaderboard's).
std::vector<int> PreviewsOfUnrankedGame(std::uint64_t gameSeed) {
  struct Game : PlaySession {
    void TestBody() override {}
    using PlaySession::Frames, PlaySession::HoldAt, PlaySession::manager, PlaySession::Release, PlaySession::Seconds,
        PlaySession::seed, PlaySession::SetUp, PlaySession::TearDown;
  };
  std::vector<int> previews;
  Game game;
  game.seed = gameSeed;
  game.SetUp();
  game.manager->maxLevel = 5;
  game.manager->GameStart();
  game.Seconds(1.6);
  for (int i = 0; i < 6 && game.manager->lastDongle; ++i) {
    previews.push_back(game.manager->futureDongleLevel);
    game.HoldAt(-2.0f + 0.8f * static_cast<float>(i));
    game.Frames(3);
    game.Release();
    game.Seconds(2.6);
  }
  game.TearDown();
  return previews;
}

TEST(UnrankedDeal, TheGamesOwnSeedDealsAGameWithoutATicket) {
  const std::vector<int> first = PreviewsOfUnrankedGame(4);
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(PreviewsOfUnrankedGame(4), first);
  EXPECT_NE(PreviewsOfUnrankedGame(5), first);
}

}  // namespace
}  // namespace mergetide::testing
