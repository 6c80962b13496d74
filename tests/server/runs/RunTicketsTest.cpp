/*
 * Checks how run tickets are handed out and judged, without a store or a running server. The first
 * test draws short lists from seeded and unseeded RunTickets and compares them ticket by ticket.
 * The second sends a table of tickets, callers, boards and times through Judge, then passes the
 * verdict on to StatusOf and CodeOf. Times are passed in as fixed values, so no case waits for a
 * clock.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "server/runs/RunTickets.h"

namespace mtserver {
namespace {

constexpr Micros Start = 1'799'236'800LL * 1'000'000;
constexpr Micros Life = RunTickets::LifeSeconds * 1'000'000;

// Player, board and time are the same in all calls, so ids and seeds can differ only by what the
// RunTickets object itself supplies.
std::vector<TicketRecord> Hand(RunTickets& tickets, int count) {
  std::vector<TicketRecord> out;
  for (int i = 0; i < count; ++i) out.push_back(tickets.Issue(7, "WorldRecords", Start));
  return out;
}

TEST(RunTicketsTest, ASeededServerHandsOutTheSameTicketsInTheSameOrderAndAnotherSeedOthers) {
  RunTickets five(5), fiveAgain(5), six(6), fresh, freshToo;
  const auto a = Hand(five, 3), b = Hand(fiveAgain, 3), c = Hand(six, 3), d = Hand(fresh, 3), e = Hand(freshToo, 3);
  std::set<std::uint64_t> seeds;
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].seed, b[i].seed);
    EXPECT_NE(a[i].seed, c[i].seed);
    EXPECT_NE(d[i].id, e[i].id) << "unseeded tickets come from the secure source";
    // b is left out because it repeats a and would add nothing to the sets: three lists of three
    // give the 9 distinct seeds and ids expected below.
    for (const auto* list : {&a, &c, &d}) {
      EXPECT_TRUE(RunTickets::IdShape((*list)[i].id)) << (*list)[i].id;
      EXPECT_LT((*list)[i].seed, std::uint64_t{1} << 53) << "a JSON number any reader keeps whole";
      seeds.insert((*list)[i].seed);
      ids.insert((*list)[i].id);
    }
  }
  EXPECT_EQ(seeds.size(), 9u);
  EXPECT_EQ(ids.size(), 9u);
}

TEST(RunTicketsTest, ATicketAdmitsItsOwnPlayersOneUploadOnItsBoardWithinItsLife) {
  const TicketRecord fresh{"00112233445566778899aabbccddeeff", 7, "WorldRecords", 42, Start, ""};
  TicketRecord used = fresh;
  used.runId = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* what;
    std::optional<TicketRecord> ticket;
    PlayerId caller;
    const char* board;
    Micros at;
    RunTickets::Verdict verdict;
    int status;
    const char* code;
  };
  using V = RunTickets::Verdict;
  // The end of a life is exclusive: Start + Life - 1 is admitted, Start + Life is expired. Where
  // two reasons apply, their order decides: another player comes before used, and used before
  // expired.
  const std::vector<Case> cases = {
      {"its player, at once", fresh, 7, "WorldRecords", Start, V::Admitted, 200, ""},
      {"its player, just before its end", fresh, 7, "WorldRecords", Start + Life - 1, V::Admitted, 200, ""},
      {"its player, at its end", fresh, 7, "WorldRecords", Start + Life, V::Expired, 410, "ticket_expired"},
      {"another player", fresh, 8, "WorldRecords", Start, V::NotYours, 403, "ticket_not_yours"},
      {"another player, a used one", used, 8, "WorldRecords", Start, V::NotYours, 403, "ticket_not_yours"},
      {"used already", used, 7, "WorldRecords", Start, V::Used, 409, "ticket_used"},
      {"used and expired", used, 7, "WorldRecords", Start + Life, V::Used, 409, "ticket_used"},
      {"another board", fresh, 7, "DailyTide", Start, V::Unknown, 422, "ticket_unknown"},
      {"none such", std::nullopt, 7, "WorldRecords", Start, V::Unknown, 422, "ticket_unknown"},
  };
  for (const Case& c : cases) {
    const V verdict = RunTickets::Judge(c.ticket, c.caller, c.board, c.at);
    EXPECT_EQ(verdict, c.verdict) << c.what;
    EXPECT_EQ(RunTickets::StatusOf(verdict), c.status) << c.what;
    EXPECT_EQ(RunTickets::CodeOf(verdict), c.code) << c.what;
  }
}

}  // namespace
}  // namespace mtserver
