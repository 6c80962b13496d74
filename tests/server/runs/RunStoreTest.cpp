// The contract of server/runs/RunStore.h, run against both stores: SQLite (runs.db in the data
// dir) and PostgreSQL (needs the throwaway database of tools/test-services.sh).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempDir.h"
#include "TestServices.h"
#include "server/runs/PostgresRunStore.h"
#include "server/runs/SqliteRunStore.h"

namespace mtserver {
namespace {

// Status, ticket and decision fields keep the defaults of RunRecord. The tests lean on that: a run
// stored straight from here must read back as Queued.
RunRecord Queued(const std::string& id, PlayerId player, Score score, Micros at) {
  RunRecord run;
  run.id = id;
  run.playerId = player;
  run.board = "WorldRecords";
  run.score = score;
  run.createdAt = at;
  return run;
}

// The test parameter picks the store: "postgres" opens one on a scratch database, any other value
// opens runs.db in the temporary folder. The test bodies use only the RunStore interface, so both
// stores answer to the same expectations.
class RunStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      auto url = TestServices::Postgres();
      // The skip returns from SetUp with store still null; gtest then leaves the test body out, so
      // nothing dereferences it.
      if (!url) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_POSTGRES");
      scratch = std::make_unique<PostgresScratch>(*url);
    }
    store = Open();
    ASSERT_TRUE(store);
  }

  // A store on this test's data, as the next start of the server would open it.
  std::unique_ptr<RunStore> Open() {
    StoreFailure failure;
    std::unique_ptr<RunStore> opened;
    if (GetParam() == "postgres") {
      opened = PostgresRunStore::Open(scratch->Url(), failure);
    } else {
      opened = SqliteRunStore::Open(dir / "runs.db", failure);
    }
    // EXPECT and not ASSERT, since the fatal form needs a function returning void. A failed open
    // therefore comes back as null, and the callers assert on it.
    EXPECT_TRUE(opened) << failure.detail;
    return opened;
  }

  static std::vector<std::string> Ids(const std::vector<RunRecord>& runs) {
    std::vector<std::string> ids;
    for (const RunRecord& run : runs) ids.push_back(run.id);
    return ids;
  }

  // Members are destroyed in reverse order, so the store goes before the scratch database and the
  // folder it was opened on. Keep store last.
  TempDir dir;
  std::unique_ptr<PostgresScratch> scratch;
  std::unique_ptr<RunStore> store;
};

TEST_P(RunStoreTest, RunsKeepTheirBytesAndDecisionsAcrossARestart) {
  // Raw bytes: a zero inside and high bytes, as a deflated replay has.
  const std::string replay = std::string("MTRP\0\x01\xff\x80", 8) + std::string(3000, '\x7f');
  // b goes in before a though it was created later (20 against 10), so the a, b, c expected from
  // Undecided cannot be the order of adding.
  ASSERT_TRUE(store->Add(Queued("b", 7, 900, 20), replay));
  ASSERT_TRUE(store->Add(Queued("a", 7, 500, 10), "x"));
  ASSERT_TRUE(store->Add(Queued("c", 8, 300, 30), "y"));
  // The same id twice is refused and changes nothing.
  EXPECT_FALSE(store->Add(Queued("a", 9, 1, 40), "z"));

  auto found = store->Find("b");
  ASSERT_TRUE(found && found.Value());
  EXPECT_EQ(found.Value()->playerId, 7);
  EXPECT_EQ(found.Value()->score, 900);
  EXPECT_EQ(found.Value()->status, RunStatus::Queued);
  auto bytes = store->Replay("b");
  ASSERT_TRUE(bytes && bytes.Value());
  EXPECT_TRUE(*bytes.Value() == replay);
  EXPECT_EQ(Ids(store->Undecided().Value()), (std::vector<std::string>{"a", "b", "c"}));

  RunRecord verified = Queued("b", 7, 900, 20);
  verified.status = RunStatus::Verified;
  verified.improved = true;
  verified.decidedAt = 50;
  ASSERT_TRUE(store->Decide(verified));
  RunRecord refused = Queued("a", 7, 500, 10);
  refused.status = RunStatus::Refused;
  refused.reason = "replay_mismatch";
  refused.decidedAt = 60;
  ASSERT_TRUE(store->Decide(refused));
  auto unknown = store->Decide(Queued("nope", 1, 1, 1));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.Failure().error, StoreError::NotFound);

  // Open() runs before the assignment drops the old store, so for a moment two stores are open on
  // the same data.
  store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(Ids(store->Undecided().Value()), (std::vector<std::string>{"c"}));
  auto b = store->Find("b").Value();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->status, RunStatus::Verified);
  EXPECT_TRUE(b->improved);
  EXPECT_EQ(b->decidedAt, 50);
  auto a = store->Find("a").Value();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, RunStatus::Refused);
  EXPECT_EQ(a->reason, "replay_mismatch");
  // Still 500, not the 1 of the second add under this id.
  EXPECT_EQ(a->score, 500);
  std::vector<std::string> scanned;
  ASSERT_TRUE(store->ScanVerified([&](const RunRecord& run) { scanned.push_back(run.id); }));
  EXPECT_EQ(scanned, (std::vector<std::string>{"b"}));
  EXPECT_FALSE(store->Find("nope").Value());
  EXPECT_FALSE(store->Replay("nope").Value());
}

TEST_P(RunStoreTest, ATicketIsMarkedUsedByTheOneRunStoredWithItAndKeepsItsSeed) {
  // The seed is 2^53 - 1 = 9007199254740991, just under the bound that RunTickets keeps to, so a
  // store that narrows or rounds it fails below. The empty last field means no run has used the
  // ticket yet.
  TicketRecord ticket{"00112233445566778899aabbccddeeff", 7, "WorldRecords", (std::uint64_t{1} << 53) - 1, 1000, ""};
  ASSERT_TRUE(store->AddTicket(ticket));
  EXPECT_FALSE(store->AddTicket(ticket)) << "a ticket id is handed out once";
  RunRecord first = Queued("r1", 7, 500, 2000);
  first.ticket = ticket.id;
  first.handOutSeed = ticket.seed;
  RunRecord second = Queued("r2", 7, 900, 3000);
  second.ticket = ticket.id;
  RunRecord stray = Queued("r3", 7, 900, 3000);
  stray.ticket = "ffeeddccbbaa99887766554433221100";

  auto stored = store->Add(first, "bytes");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored.Value());
  for (const RunRecord& refused : {second, stray}) {
    auto again = store->Add(refused, "bytes");
    // A ticket that is used or was never added is no store failure: the call succeeds with the
    // value false. A repeated run id, in the test above, makes the result itself false.
    ASSERT_TRUE(again) << refused.id;
    EXPECT_FALSE(again.Value()) << refused.id;
    EXPECT_FALSE(store->Find(refused.id).Value()) << refused.id << ": nothing is stored";
  }

  store = Open();
  ASSERT_TRUE(store);
  auto found = store->FindTicket(ticket.id).Value();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->playerId, 7);
  EXPECT_EQ(found->board, "WorldRecords");
  EXPECT_EQ(found->seed, ticket.seed);
  EXPECT_EQ(found->issuedAt, 1000);
  // Adding r1 wrote its id into the ticket, and the refused r2 did not replace it.
  EXPECT_EQ(found->runId, "r1");
  auto run = store->Find("r1").Value();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->ticket, ticket.id);
  EXPECT_EQ(run->handOutSeed, ticket.seed);
  EXPECT_EQ(Ids(store->Undecided().Value()), (std::vector<std::string>{"r1"}));
  EXPECT_FALSE(store->FindTicket("ffeeddccbbaa99887766554433221100").Value());
}

INSTANTIATE_TEST_SUITE_P(Stores, RunStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mtserver
