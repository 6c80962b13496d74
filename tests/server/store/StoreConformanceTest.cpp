// The contract of server/store/Store.h, run against every store: SQLite (the default) and
// PostgreSQL (several server processes; needs the throwaway database of tools/test-services.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "TempDir.h"
#include "TestServices.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace mtserver {
namespace {

const WindowKey All{"WorldRecords", Period::All, 0};
// Thursday 1970-01-08 and the week from Monday 1970-01-05.
const WindowKey Day{"WorldRecords", Period::Day, 7 * 86'400};
// Runs from day 4 to day 11 and so holds Day, which is day 7. One moment can therefore count for
// both.
const WindowKey Week{"WorldRecords", Period::Week, 4 * 86'400};

// Puts the low 16 bits of n into the first two bytes, low byte first, so different n from 0 to
// 65'535 give different hashes. For 1003, which is 0x3eb, they are 0xeb and 0x03.
std::string Hash(int n) {
  std::string hash(32, '\0');
  hash[0] = static_cast<char>(n & 0xff);
  hash[1] = static_cast<char>((n >> 8) & 0xff);
  hash[31] = '\xff';  // raw bytes: a zero inside and a high byte at the end
  return hash;
}

// The parameter names the kind of store, and each test runs once for each kind. Tests use only the
// Store interface, so whatever they demand holds for both kinds alike.
class StoreConformanceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      auto url = TestServices::Postgres();
      // Without a database the test is skipped, not failed. GTEST_SKIP returns from SetUp, and the
      // test body then does not run.
      if (!url) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_POSTGRES");
      // Must exist before Open, which takes the database's URL from it. Further openings in the
      // same test use the same scratch and so share its data.
      scratch = std::make_unique<PostgresScratch>(*url);
    }
    store = Open();
    ASSERT_TRUE(store);
  }

  // A store on this test's data: the first one, or another as a second process would open.
  std::unique_ptr<Store> Open() {
    StoreFailure failure;
    std::unique_ptr<Store> opened;
    if (GetParam() == "postgres") {
      PostgresStore::Settings settings;
      settings.url = scratch->Url();
      // As many connections as the concurrent tests below start threads.
      settings.connections = 8;
      opened = PostgresStore::Open(settings, failure);
    } else {
      opened = SqliteStore::Open(dir / "leaderboard.db", failure);
    }
    EXPECT_TRUE(opened) << failure.detail;
    return opened;
  }

  // Signs in through the fixture's own store. Failure() is read only when the sign-in failed, and
  // the id is then 0, which no player has.
  PlayerId SignIn(int device, const std::string& name = "Player") {
    auto signIn = store->SignInDevice(Hash(device), name);
    EXPECT_TRUE(signIn.Ok()) << (signIn.Ok() ? "" : signIn.Failure().detail);
    return signIn.Ok() ? signIn.Value().playerId : 0;
  }

  // Reads one window into a map by player, so that tests can compare whole windows whatever order
  // the rows come in. On the way it checks that no other window's rows appear, that no player
  // comes twice and that the returned count is the number of rows visited.
  std::map<PlayerId, ScoreEntry> Scan(Store& from, const WindowKey& window) {
    std::map<PlayerId, ScoreEntry> rows;
    const WindowKey windows[] = {window};
    auto scanned = from.ScanWindows(windows, [&](const WindowKey& key, const ScoreEntry& entry) {
      EXPECT_EQ(key, window);
      // emplace refuses a key that is already there, so a second row for the same player shows up
      // as false.
      EXPECT_TRUE(rows.emplace(entry.playerId, entry).second) << "player " << entry.playerId << " visited twice";
    });
    EXPECT_TRUE(scanned.Ok());
    if (scanned.Ok()) {
      EXPECT_EQ(scanned.Value(), rows.size());
    }
    return rows;
  }

  // Members are destroyed from last to first, so the store closes before the scratch database and
  // the folder go. Keep this order.
  TempDir dir;
  std::unique_ptr<PostgresScratch> scratch;
  std::unique_ptr<Store> store;
};

TEST_P(StoreConformanceTest, TheDeviceSaltIsMadeOnceAndSharedByEveryOpening) {
  auto salt = store->DeviceSalt();
  ASSERT_TRUE(salt.Ok());
  EXPECT_EQ(salt.Value().size(), 32u);
  EXPECT_EQ(store->DeviceSalt().Value(), salt.Value());
  // The first store is still open here, so the two must agree on the salt while both are in use,
  // as two server processes would.
  auto other = Open();
  ASSERT_TRUE(other);
  auto shared = other->DeviceSalt();
  ASSERT_TRUE(shared.Ok());
  EXPECT_EQ(shared.Value(), salt.Value());
}

TEST_P(StoreConformanceTest, OneDeviceIsOnePlayerWhoseNameStays) {
  auto first = store->SignInDevice(Hash(1), "First");
  ASSERT_TRUE(first.Ok());
  EXPECT_TRUE(first.Value().created);
  // Ids start at 1, which leaves 0 free to mean no player.
  EXPECT_GE(first.Value().playerId, 1);
  EXPECT_EQ(first.Value().name, "First");

  auto again = store->SignInDevice(Hash(1), "Second");
  ASSERT_TRUE(again.Ok());
  EXPECT_FALSE(again.Value().created);
  EXPECT_EQ(again.Value().playerId, first.Value().playerId);
  EXPECT_EQ(again.Value().name, "First");

  auto other = store->SignInDevice(Hash(2), "Other");
  ASSERT_TRUE(other.Ok());
  EXPECT_TRUE(other.Value().created);
  EXPECT_NE(other.Value().playerId, first.Value().playerId);
}

TEST_P(StoreConformanceTest, ANameKeyIsHeldByOnePlayerAtATime) {
  // After the device hash and the name come the key the name is held under and the name to use
  // instead if that key is taken.
  auto ann = store->SignInDevice(Hash(1), "Ann", "ann", "Player");
  ASSERT_TRUE(ann.Ok());
  EXPECT_EQ(ann.Value().name, "Ann");
  // A newcomer asking for a name whose key is held gets the other name and holds nothing.
  auto copy = store->SignInDevice(Hash(2), "ANN", "ann", "Player");
  ASSERT_TRUE(copy.Ok());
  EXPECT_TRUE(copy.Value().created);
  EXPECT_EQ(copy.Value().name, "Player");
  const PlayerId bob = copy.Value().playerId;

  // The name is written in full-width letters, but only the key decides: "ann" is still held by
  // the first player.
  auto taken = store->Rename(bob, "ａｎｎ", "ann");
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.Failure().error, StoreError::Taken);
  EXPECT_EQ(store->Names(std::vector<PlayerId>{bob}).Value().at(0).name, "Player") << "nothing changed";
  // Asking again for a key one already holds is not a conflict with oneself, so a change of case
  // alone goes through.
  ASSERT_TRUE(store->Rename(ann.Value().playerId, "ANN", "ann")) << "one's own key, written otherwise";
  ASSERT_TRUE(store->Rename(bob, "Bob", "bob"));
  // Ann lets "ann" go by taking another name; then it is anyone's.
  ASSERT_TRUE(store->Rename(ann.Value().playerId, "Zed", "zed"));
  ASSERT_TRUE(store->Rename(bob, "Ann", "ann"));
  // The first player now moves from "zed" to "bob", which is free only because the rename just
  // before gave it up.
  auto zed = store->Rename(ann.Value().playerId, "Bob", "bob");
  ASSERT_TRUE(zed) << "Bob let \"bob\" go when he took \"ann\"";
  // The refusal holds for the first owner too: "ann" belongs to Bob now, and having held it
  // earlier gives no claim.
  auto back = store->Rename(ann.Value().playerId, "ann", "ann");
  ASSERT_FALSE(back);
  EXPECT_EQ(back.Failure().error, StoreError::Taken);
}

TEST_P(StoreConformanceTest, SignInsOfOneDeviceAtOnceMakeOnePlayer) {
  constexpr int Threads = 8;
  // Sized beforehand so that each thread writes only its own slot and needs no lock; the count of
  // creations is shared and so is atomic.
  std::vector<PlayerId> ids(Threads);
  std::atomic<int> created{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      auto signIn = store->SignInDevice(Hash(7), "Racer " + std::to_string(t));
      // Inside the lambda ASSERT leaves only this thread's function. Its slot then stays 0, and
      // the comparison of ids below can catch it.
      ASSERT_TRUE(signIn.Ok());
      ids[t] = signIn.Value().playerId;
      if (signIn.Value().created) ++created;
    });
  }
  for (auto& thread : threads) thread.join();
  // However the threads interleave, one of them makes the player and the other seven must find it,
  // with the same id.
  EXPECT_EQ(created.load(), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), ids[0]), Threads);
}

TEST_P(StoreConformanceTest, NamesAreKeptByteForByte) {
  const std::string names[] = {
      "Robert'); DROP TABLE players;--", "\"quoted\" \\back\\slash", "플레이어 하나", "🍉🍒 emoji", "$1 ? :name %s",
  };
  std::vector<PlayerId> ids;
  // Device 100 + i gets names[i], so the sign-in with Hash(101) further down must bring back
  // names[1].
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) ids.push_back(SignIn(100 + i, names[i]));
  auto read = store->Names(ids);
  ASSERT_TRUE(read.Ok());
  ASSERT_EQ(read.Value().size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(read.Value()[i].playerId, ids[i]);
    EXPECT_EQ(read.Value()[i].name, names[i]);
  }
  ASSERT_TRUE(store->Rename(ids[0], "x'; DELETE FROM bests; --").Ok());
  // The span covers just the first id.
  EXPECT_EQ(store->Names(std::span(ids.data(), 1)).Value()[0].name, "x'; DELETE FROM bests; --");
  auto again = store->SignInDevice(Hash(101), "ignored");
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(again.Value().name, names[1]);
}

TEST_P(StoreConformanceTest, RenamingSomeoneWhoDoesNotExistIsNotFound) {
  auto renamed = store->Rename(987654, "Nobody");
  ASSERT_FALSE(renamed.Ok());
  EXPECT_EQ(renamed.Failure().error, StoreError::NotFound);
}

TEST_P(StoreConformanceTest, NamesComeInTheOrderAskedWithoutUnknownsOrRepeats) {
  const PlayerId a = SignIn(1, "A");
  const PlayerId b = SignIn(2, "B");
  const PlayerId c = SignIn(3, "C");
  // Each player keeps the place of its first mention: c, then a, then b. The unknown id leaves no
  // gap and no empty entry.
  const PlayerId asked[] = {c, 424242, a, c, b, a};
  auto read = store->Names(asked);
  ASSERT_TRUE(read.Ok());
  std::vector<std::pair<PlayerId, std::string>> got;
  for (const auto& name : read.Value()) got.emplace_back(name.playerId, name.name);
  EXPECT_EQ(got, (std::vector<std::pair<PlayerId, std::string>>{{c, "C"}, {a, "A"}, {b, "B"}}));
  // Asking for nobody is a success with an empty list, not a failure.
  EXPECT_TRUE(store->Names({}).Value().empty());
}

// One player's submits in order, and what each must leave as the best.
struct SubmitCase {
  Score score;
  Micros at;
  // Expected for each of the three windows alike.
  bool improved;
  ScoreEntry best;  // playerId filled in by the test
};

// The cases build on each other, since each starts from the best the one before it left.
// Reordering them changes what is expected.
TEST_P(StoreConformanceTest, ASubmitReplacesTheBestOnlyWhenItImproves) {
  const PlayerId id = SignIn(1);
  // A higher score wins, and at equal scores the earlier moment wins. So 500 at 900 replaces 500
  // at 1000, while 500 at 3000 does not.
  const SubmitCase cases[] = {
      {500, 1000, true, {0, 500, 1000}},   // the first entry
      {300, 2000, false, {0, 500, 1000}},  // lower
      {500, 3000, false, {0, 500, 1000}},  // the same score later: the first moment stays
      {500, 900, true, {0, 500, 900}},     // the same score earlier (a replayed older submit)
      {900, 4000, true, {0, 900, 4000}},   // higher
      {0, 5000, false, {0, 900, 4000}},
  };
  for (const SubmitCase& c : cases) {
    auto result = store->SubmitBest({id, c.score, c.at, {All, Week, Day}});
    ASSERT_TRUE(result.Ok()) << result.Failure().detail;
    ASSERT_EQ(result.Value().size(), 3u);
    ScoreEntry best = c.best;
    best.playerId = id;
    // Results must come in the order the windows were given in the submit, because callers match
    // them by position.
    const WindowKey order[] = {All, Week, Day};
    for (std::size_t w = 0; w < 3; ++w) {
      EXPECT_EQ(result.Value()[w].window, order[w]);
      EXPECT_EQ(result.Value()[w].improved, c.improved) << "score " << c.score << " at " << c.at;
      EXPECT_EQ(result.Value()[w].best, best) << "score " << c.score << " at " << c.at;
    }
  }
  EXPECT_EQ(Scan(*store, Day), (std::map<PlayerId, ScoreEntry>{{id, {id, 900, 4000}}}));
}

TEST_P(StoreConformanceTest, EachWindowKeepsItsOwnBest) {
  const PlayerId id = SignIn(1);
  ASSERT_TRUE(store->SubmitBest({id, 800, 10, {All}}).Ok());
  // 600 is below the 800 in All but is the first entry in Day, so one submit improves one window
  // and not the other.
  auto result = store->SubmitBest({id, 600, 20, {All, Day}});
  ASSERT_TRUE(result.Ok());
  EXPECT_FALSE(result.Value()[0].improved);
  EXPECT_EQ(result.Value()[0].best, (ScoreEntry{id, 800, 10}));
  EXPECT_TRUE(result.Value()[1].improved);
  EXPECT_EQ(result.Value()[1].best, (ScoreEntry{id, 600, 20}));
}

TEST_P(StoreConformanceTest, ASubmitOfSomeoneWhoDoesNotExistIsNotFoundAndWritesNothing) {
  auto result = store->SubmitBest({555555, 100, 1, {All, Day}});
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.Failure().error, StoreError::NotFound);
  EXPECT_TRUE(Scan(*store, All).empty());
  // With no windows there is nothing to write, yet the player is still looked up, and an unknown
  // one is an error.
  auto none = store->SubmitBest({555555, 100, 1, {}});
  ASSERT_FALSE(none.Ok());
  EXPECT_EQ(none.Failure().error, StoreError::NotFound);
}

TEST_P(StoreConformanceTest, SubmitsAtOnceKeepTheBestOfThemAll) {
  const PlayerId id = SignIn(1);
  constexpr int Threads = 8;
  constexpr int PerThread = 40;
  std::vector<std::thread> threads;
  // One list for each thread, so the threads can record what they offered without a lock. They are
  // read only after the joins.
  std::vector<ScoreEntry> offered[Threads];
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      // Seeded with the thread's number, so every run offers the same 320 entries and only their
      // interleaving differs.
      std::mt19937 random(t);
      for (int i = 0; i < PerThread; ++i) {
        // With just 50 scores for 320 submits many scores are equal, so the rule for the earlier
        // moment is tested as well as the one for the higher score.
        const ScoreEntry entry{id, static_cast<Score>(random() % 50), static_cast<Micros>(random() % 1000)};
        offered[t].push_back(entry);
        auto result = store->SubmitBest({id, entry.score, entry.reachedAt, {All}});
        ASSERT_TRUE(result.Ok());
        // What comes back is never worse than what was offered.
        EXPECT_FALSE(Improves(entry, result.Value()[0].best));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Works out the expected best one entry at a time with the same rule. The threads' real order
  // must not matter, so going through the lists in any order gives the same answer.
  ScoreEntry best = offered[0][0];
  for (const auto& list : offered) {
    for (const ScoreEntry& entry : list) {
      if (Improves(entry, best)) best = entry;
    }
  }
  EXPECT_EQ(Scan(*store, All), (std::map<PlayerId, ScoreEntry>{{id, best}}));
}

TEST_P(StoreConformanceTest, AScanVisitsTheBestsOfTheWindowsAskedAndNoOthers) {
  const PlayerId a = SignIn(1);
  const PlayerId b = SignIn(2);
  ASSERT_TRUE(store->SubmitBest({a, 10, 1, {All, Day}}).Ok());
  ASSERT_TRUE(store->SubmitBest({b, 20, 2, {All}}).Ok());
  // Same period and start as All, so only the board's name keeps this row out of the scan.
  ASSERT_TRUE(store->SubmitBest({b, 30, 3, {WindowKey{"OtherBoard", Period::All, 0}}}).Ok());
  const WindowKey both[] = {All, Day};
  std::vector<std::pair<WindowKey, ScoreEntry>> seen;
  auto scanned = store->ScanWindows(both, [&](const WindowKey& window, const ScoreEntry& entry) {
    seen.emplace_back(window, entry);
  });
  ASSERT_TRUE(scanned.Ok());
  EXPECT_EQ(scanned.Value(), 3u);
  // The visiting order is not part of what is tested, so the rows are sorted by window start and
  // then player: All for a, All for b, then Day for a.
  std::sort(seen.begin(), seen.end(), [](const auto& x, const auto& y) {
    return std::tie(x.first.start, x.second.playerId) < std::tie(y.first.start, y.second.playerId);
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, (ScoreEntry{a, 10, 1}));
  EXPECT_EQ(seen[1].second, (ScoreEntry{b, 20, 2}));
  EXPECT_EQ(seen[2], (std::pair<WindowKey, ScoreEntry>{Day, {a, 10, 1}}));
}

TEST_P(StoreConformanceTest, DroppingEndedWindowsKeepsLiveOnesAllTimeAndOtherBoards) {
  const PlayerId id = SignIn(1);
  const WindowKey oldDay{"WorldRecords", Period::Day, 6 * 86'400};
  const WindowKey oldWeek{"WorldRecords", Period::Week, -3 * 86'400};
  const WindowKey otherBoardDay{"OtherBoard", Period::Day, 6 * 86'400};
  for (const WindowKey& window : {All, Day, Week, oldDay, oldWeek, otherBoardDay}) {
    // Each window gets a submit of its own, so each holds one row and the number dropped equals
    // the number of windows dropped.
    ASSERT_TRUE(store->SubmitBest({id, 5, 1, {window}}).Ok());
  }
  // At the start of Day: oldDay and oldWeek ended exactly then or before; Day and Week go on.
  auto dropped = store->DropWindowsBefore("WorldRecords", Day.start);
  ASSERT_TRUE(dropped.Ok()) << dropped.Failure().detail;
  // The cut is at 604'800. oldDay ends exactly there and oldWeek at 345'600, so both go; Day runs
  // to 691'200 and Week to 950'400.
  EXPECT_EQ(dropped.Value(), 2u);
  for (const WindowKey& kept : {All, Day, Week, otherBoardDay}) EXPECT_EQ(Scan(*store, kept).size(), 1u);
  for (const WindowKey& gone : {oldDay, oldWeek}) EXPECT_TRUE(Scan(*store, gone).empty());
  // A second drop at the same moment finds nothing left, so repeating it does no harm.
  EXPECT_EQ(store->DropWindowsBefore("WorldRecords", Day.start).Value(), 0u);
}

TEST_P(StoreConformanceTest, ImportedPlayersGetIdsInOrderAndTheirBests) {
  std::vector<ImportedPlayer> players;
  // Tab, newline, backslash and \N have meanings of their own in PostgreSQL's COPY text format, so
  // a bulk load must still bring these names through unchanged.
  const std::string tricky[] = {"tab\there", "new\nline", "back\\slash", "\\N", "쉼표, 'quote'"};
  for (int i = 0; i < 1500; ++i) {
    ImportedPlayer player;
    player.deviceHash = Hash(1000 + i);
    player.name = i < static_cast<int>(std::size(tricky)) ? tricky[i] : "Imported " + std::to_string(i);
    // The player id is 0 because the store gives out ids only during the import, and the rows must
    // come back with the real ones.
    player.bests.emplace_back(All, ScoreEntry{0, i * 3 % 700, 100 + i});
    // Only even i get a best for the day, which makes 750 of the 1500.
    if (i % 2 == 0) player.bests.emplace_back(Day, ScoreEntry{0, i, 200 + i});
    players.push_back(std::move(player));
  }
  auto ids = store->Import(players);
  ASSERT_TRUE(ids.Ok()) << ids.Failure().detail;
  ASSERT_EQ(ids.Value().size(), players.size());
  // A set drops repeats, so an equal size proves that no id was given twice.
  std::set<PlayerId> distinct(ids.Value().begin(), ids.Value().end());
  EXPECT_EQ(distinct.size(), players.size());

  auto all = Scan(*store, All);
  ASSERT_EQ(all.size(), players.size());
  EXPECT_EQ(Scan(*store, Day).size(), 750u);
  // A few samples stand for all, first and last included. For 777 the score is 2331 % 700 = 231,
  // reached at 877.
  for (int i : {0, 1, 777, 1499}) {
    const PlayerId id = ids.Value()[i];
    EXPECT_EQ(all[id], (ScoreEntry{id, i * 3 % 700, 100 + i}));
  }
  auto names = store->Names(std::span(ids.Value().data(), std::size(tricky)));
  ASSERT_TRUE(names.Ok());
  for (std::size_t i = 0; i < std::size(tricky); ++i) EXPECT_EQ(names.Value()[i].name, tricky[i]);

  // The imported devices sign in as the imported players; new ones get fresh ids.
  auto known = store->SignInDevice(Hash(1000 + 3), "ignored");
  ASSERT_TRUE(known.Ok());
  EXPECT_EQ(known.Value().playerId, ids.Value()[3]);
  EXPECT_FALSE(known.Value().created);
  // Device 99 is outside the imported 1000 to 2499, so it must become a new player whose id
  // clashes with none of theirs.
  const PlayerId fresh = SignIn(99);
  EXPECT_EQ(distinct.count(fresh), 0u);
  // And their bests take submits like anyone's.
  auto improved = store->SubmitBest({ids.Value()[1], 10'000, 1, {All}});
  ASSERT_TRUE(improved.Ok());
  // The import left this player 3 at 101, so 10'000 improves it.
  EXPECT_TRUE(improved.Value()[0].improved);
}

TEST_P(StoreConformanceTest, AnotherOpeningSeesEveryChangeMade) {
  const PlayerId id = SignIn(1, "Before");
  ASSERT_TRUE(store->Rename(id, "After").Ok());
  ASSERT_TRUE(store->SubmitBest({id, 77, 5, {All, Day}}).Ok());
  // Closes the first opening before the second begins, so what is read below cannot come from the
  // first one's memory.
  store.reset();
  auto reopened = Open();
  ASSERT_TRUE(reopened);
  const PlayerId ids[] = {id};
  EXPECT_EQ(reopened->Names(ids).Value()[0].name, "After");
  EXPECT_EQ(Scan(*reopened, Day), (std::map<PlayerId, ScoreEntry>{{id, {id, 77, 5}}}));
}

// The last argument makes the parameter itself part of the test's name. GoogleTest takes only
// letters, digits and underscores there, so a new kind needs a value that fits.
INSTANTIATE_TEST_SUITE_P(Stores, StoreConformanceTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mtserver
