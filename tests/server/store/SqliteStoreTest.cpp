/*
 * Runs the SQLite store against a database file in a folder made anew for each test, through the
 * calls a server makes: sign in a device, submit scores, read names, scan windows and drop those
 * that ended. A submit needs a player the store already knows, so the tests that submit sign a
 * device in first and carry the id along. Results come back as values that are checked with Ok()
 * before their content is used. Two tests look at the file itself: one closes the store and opens
 * it again, the other puts junk where the database should be.
 */
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "TempDir.h"

namespace mtserver {
namespace {

const WindowKey All{"WorldRecords", Period::All, 0};
// The day from 86'400 to 172'800 seconds after the epoch; a window's key holds only its start, and
// its end follows from the period.
const WindowKey Day{"WorldRecords", Period::Day, 86'400};

class SqliteStoreTest : public ::testing::Test {
 protected:
  // Every call opens the same file in dir, so a second call in one test finds what the first store
  // left. The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<SqliteStore> Open() {
    StoreFailure failure;
    auto store = SqliteStore::Open(dir / "leaderboard.db", failure);
    EXPECT_TRUE(store) << failure.detail;
    return store;
  }
  // The 32 leading bytes are the same for every device, so two devices differ only in the text
  // after them. A failed sign-in gives 0.
  PlayerId SignIn(Store& store, const std::string& device, const std::string& name = "Player") {
    auto signIn = store.SignInDevice(std::string(32, 'h') + device, name);
    EXPECT_TRUE(signIn.Ok());
    return signIn.Ok() ? signIn.Value().playerId : 0;
  }

  TempDir dir;
};

TEST_F(SqliteStoreTest, ASubmitKeepsTheBestInEachWindow) {
  auto store = Open();
  const PlayerId id = SignIn(*store, "a");
  // The submit holds player, score, moment and windows. The results come in the order of the
  // windows, so [0] is All and [1] is Day.
  auto first = store->SubmitBest({id, 500, 1000, {All, Day}});
  ASSERT_TRUE(first.Ok());
  EXPECT_TRUE(first.Value()[0].improved);
  EXPECT_EQ(first.Value()[1].best, (ScoreEntry{id, 500, 1000}));

  auto lower = store->SubmitBest({id, 300, 2000, {All, Day}});
  ASSERT_TRUE(lower.Ok());
  EXPECT_FALSE(lower.Value()[0].improved);
  EXPECT_EQ(lower.Value()[0].best, (ScoreEntry{id, 500, 1000}));

  // An equal score is no improvement when it comes later: 500 at 3000 leaves 500 at 1000 in place.
  auto same = store->SubmitBest({id, 500, 3000, {All}});
  ASSERT_TRUE(same.Ok());
  EXPECT_FALSE(same.Value()[0].improved);
  EXPECT_EQ(same.Value()[0].best.reachedAt, 1000) << "the first moment the score was reached stays";

  auto higher = store->SubmitBest({id, 900, 4000, {All}});
  ASSERT_TRUE(higher.Ok());
  EXPECT_TRUE(higher.Value()[0].improved);

  EXPECT_FALSE(store->SubmitBest({id + 100, 1, 1, {All}}).Ok()) << "an unknown player";
}

TEST_F(SqliteStoreTest, OneDeviceIsOnePlayerAndItsNameStays) {
  auto store = Open();
  auto first = store->SignInDevice("device-hash-1", "First");
  auto again = store->SignInDevice("device-hash-1", "Other");
  auto second = store->SignInDevice("device-hash-2", "Second");
  ASSERT_TRUE(first.Ok() && again.Ok() && second.Ok());
  EXPECT_TRUE(first.Value().created);
  EXPECT_FALSE(again.Value().created);
  EXPECT_EQ(again.Value().playerId, first.Value().playerId);
  EXPECT_EQ(again.Value().name, "First");
  EXPECT_NE(second.Value().playerId, first.Value().playerId);
}

TEST_F(SqliteStoreTest, NamesAreStoredAsTextWhateverTheyHold) {
  auto store = Open();
  const std::string names[] = {"Robert'); DROP TABLE players;--", "\" OR 1=1 --", "🐳🐙 ناصر 名前", "%s%n?1"};
  std::vector<PlayerId> ids;
  for (const std::string& name : names) ids.push_back(SignIn(*store, name, name));
  // Six ids are asked for, but the repeated one and the unknown one add nothing, so the four names
  // come back in the order asked.
  ids.push_back(ids[0]);    // repeated
  ids.push_back(123'456);   // unknown
  auto found = store->Names(ids);
  ASSERT_TRUE(found.Ok());
  ASSERT_EQ(found.Value().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(found.Value()[i].name, names[i]);
  ASSERT_TRUE(store->Rename(ids[1], "x'||(SELECT device_hash FROM players)||'").Ok());
  EXPECT_EQ(store->Names(std::vector<PlayerId>{ids[1]}).Value()[0].name, "x'||(SELECT device_hash FROM players)||'");
  EXPECT_FALSE(store->Rename(999, "Nobody").Ok());
}

TEST_F(SqliteStoreTest, EverythingSurvivesAReopen) {
  std::string salt;
  PlayerId id = 0;
  {
    auto store = Open();
    salt = store->DeviceSalt().Value();
    id = SignIn(*store, "a", "Keeper");
    ASSERT_TRUE(store->SubmitBest({id, 77, 5, {All, Day}}).Ok());
  }
  // The block above has closed the first store, so everything read from here on comes out of the
  // file.
  auto store = Open();
  EXPECT_EQ(store->DeviceSalt().Value(), salt);
  EXPECT_EQ(salt.size(), 32u);
  std::vector<std::pair<WindowKey, ScoreEntry>> seen;
  const WindowKey windows[] = {All, Day};
  auto rows = store->ScanWindows(windows, [&](const WindowKey& w, const ScoreEntry& e) { seen.emplace_back(w, e); });
  ASSERT_TRUE(rows.Ok());
  // One player with a best in two windows makes two rows.
  EXPECT_EQ(rows.Value(), 2u);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, (ScoreEntry{id, 77, 5}));
}

TEST_F(SqliteStoreTest, WindowsThatEndedAreDroppedAndOthersKept) {
  auto store = Open();
  const PlayerId id = SignIn(*store, "a");
  const WindowKey firstDay{"WorldRecords", Period::Day, 0};            // ends at day 1
  // The epoch was a Thursday, so the Monday before it is day -3, and seven days later is day 4.
  const WindowKey week{"WorldRecords", Period::Week, -3 * 86'400};     // ends at day 4
  ASSERT_TRUE(store->SubmitBest({id, 1, 1, {All, firstDay, week, Day}}).Ok());
  const WindowKey windows[] = {All, firstDay, week, Day};
  // Counts the rows in all four windows. With a single player each window still held gives exactly
  // one.
  const auto left = [&] {
    std::size_t rows = 0;
    store->ScanWindows(windows, [&](const WindowKey&, const ScoreEntry&) { ++rows; });
    return rows;
  };
  // At 86'401 only firstDay has ended, at 86'400. The week runs to 345'600 and Day to 172'800, so
  // three rows stay.
  EXPECT_EQ(store->DropWindowsBefore("WorldRecords", 86'400 + 1).Value(), 1u);
  EXPECT_EQ(left(), 3u);
  // The moment is past the end of all the dated windows, yet nothing goes, because the board's
  // name does not match.
  EXPECT_EQ(store->DropWindowsBefore("Elsewhere", 10 * 86'400).Value(), 0u);
  // The week ends exactly at this moment and counts as ended; Day ended two days before. That
  // makes the two rows dropped.
  EXPECT_EQ(store->DropWindowsBefore("WorldRecords", 4 * 86'400).Value(), 2u);
  EXPECT_EQ(left(), 1u) << "the all-time best never ends";
}

TEST_F(SqliteStoreTest, ManyWritersAtOnceAllLand) {
  auto store = Open();
  std::vector<PlayerId> ids;
  for (int i = 0; i < 16; ++i) ids.push_back(SignIn(*store, std::to_string(i)));
  std::vector<std::thread> writers;
  for (int t = 0; t < 16; ++t) {
    // t is copied because the loop goes on changing it while the thread runs. Each writer submits
    // 10, 20 and so on up to 200 for a player of its own, so every submit improves and a lost one
    // could show in the final score.
    writers.emplace_back([&, t] {
      for (int k = 1; k <= 20; ++k) EXPECT_TRUE(store->SubmitBest({ids[t], k * 10, k, {All}}).Ok());
    });
  }
  // The scan must wait for all writers, or it could see a best below 200.
  for (auto& writer : writers) writer.join();
  std::size_t rows = 0;
  const WindowKey windows[] = {All};
  store->ScanWindows(windows, [&](const WindowKey&, const ScoreEntry& e) {
    ++rows;
    EXPECT_EQ(e.score, 200);
  });
  EXPECT_EQ(rows, 16u);
}

TEST_F(SqliteStoreTest, AFileThatIsNotAStoreIsRefusedAndLeftAlone) {
  {
    // The inner block closes the stream, so all 8192 bytes are in the file before the store tries
    // to open it.
    std::ofstream junk(dir / "leaderboard.db", std::ios::binary);
    junk << std::string(8192, 'x');
  }
  StoreFailure failure;
  EXPECT_FALSE(SqliteStore::Open(dir / "leaderboard.db", failure));
  EXPECT_EQ(failure.error, StoreError::Corrupt) << failure.detail;
  std::ifstream still(dir / "leaderboard.db", std::ios::binary);
  // Reads the whole file back to show that the refused opening changed no byte, neither repairing
  // the file nor starting a new database over it.
  std::string bytes((std::istreambuf_iterator<char>(still)), {});
  EXPECT_EQ(bytes, std::string(8192, 'x'));
}

}  // namespace
}  // namespace mtserver
