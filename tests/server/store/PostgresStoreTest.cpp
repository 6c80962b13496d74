// What only the PostgreSQL store does: its schema migrations, its pool when connections die,
// its paged scan. The store contract itself is in StoreConformanceTest.cpp.

#include "server/store/PostgresSchema.h"
#include "server/store/PostgresStore.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "TestServices.h"

// libpqxx 6.4 keeps the libpq result of a statement whose connection broke (a few hundred
// bytes per broken connection); the test that kills a connection would report it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:pqxx::connection_base::exec_prepared\nleak:pqxx::connection_base::register_prepared\n";
}

namespace mtserver {
namespace {

const WindowKey All{"WorldRecords", Period::All, 0};

class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto url = TestServices::Postgres();
    if (!url) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_POSTGRES");
    scratch = std::make_unique<PostgresScratch>(*url);
  }

  std::unique_ptr<PostgresStore> Open(std::size_t connections = 4, std::size_t scanPage = 20'000) {
    PostgresStore::Settings settings;
    settings.url = scratch->Url();
    settings.connections = connections;
    settings.scanPage = scanPage;
    StoreFailure failure;
    auto store = PostgresStore::Open(settings, failure);
    EXPECT_TRUE(store) << failure.detail;
    return store;
  }

  std::unique_ptr<PostgresScratch> scratch;
};

TEST_F(PostgresStoreTest, NothingListeningIsUnavailable) {
  PostgresStore::Settings settings;
  settings.url = "postgresql://postgres:secret-word@127.0.0.1:1/none?connect_timeout=2";
  StoreFailure failure;
  EXPECT_FALSE(PostgresStore::Open(settings, failure));
  EXPECT_EQ(failure.error, StoreError::Unavailable);
  EXPECT_EQ(failure.detail.find("secret-word"), std::string::npos) << "a password never reaches the log";
}

TEST_F(PostgresStoreTest, ServersStartingTogetherMigrateOnce) {
  constexpr int Servers = 6;
  std::vector<std::unique_ptr<PostgresStore>> stores(Servers);
  std::vector<std::thread> threads;
  for (int i = 0; i < Servers; ++i) threads.emplace_back([&, i] { stores[i] = Open(1); });
  for (auto& thread : threads) thread.join();
  for (const auto& store : stores) ASSERT_TRUE(store);
  EXPECT_EQ(scratch->Exec("SELECT convert_from(value, 'UTF8') FROM mergetide_meta WHERE key = 'schema_version'")[0][0]
                .as<std::string>(),
            std::to_string(PostgresSchema::Version));
  // And each works on the one schema.
  EXPECT_TRUE(stores[0]->SignInDevice("device", "A").Ok());
  EXPECT_EQ(stores[Servers - 1]->SignInDevice("device", "B").Value().name, "A");
}

TEST_F(PostgresStoreTest, ADatabaseOfANewerServerIsRefusedAndLeftAlone) {
  ASSERT_TRUE(Open());
  scratch->Exec("UPDATE mergetide_meta SET value = convert_to('7', 'UTF8') WHERE key = 'schema_version'");
  PostgresStore::Settings settings;
  settings.url = scratch->Url();
  StoreFailure failure;
  EXPECT_FALSE(PostgresStore::Open(settings, failure));
  EXPECT_EQ(failure.error, StoreError::Corrupt);
  EXPECT_NE(failure.detail.find("newer"), std::string::npos) << failure.detail;
  EXPECT_EQ(scratch->Exec("SELECT convert_from(value, 'UTF8') FROM mergetide_meta WHERE key = 'schema_version'")[0][0]
                .as<std::string>(),
            "7");
}

TEST_F(PostgresStoreTest, AConnectionKilledUnderneathFailsOneCallAndIsReplaced) {
  auto store = Open(1);
  ASSERT_TRUE(store);
  const PlayerId id = store->SignInDevice("device", "A").Value().playerId;
  scratch->Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                scratch->Name() + "' AND pid <> pg_backend_pid()");
  auto during = store->SubmitBest({id, 50, 1, {All}});
  if (!during.Ok()) {
    EXPECT_EQ(during.Failure().error, StoreError::Unavailable) << during.Failure().detail;
  }
  auto after = store->SubmitBest({id, 60, 2, {All}});
  ASSERT_TRUE(after.Ok()) << after.Failure().detail;
  EXPECT_TRUE(after.Value()[0].improved);
  EXPECT_EQ(after.Value()[0].best.score, 60);
}

TEST_F(PostgresStoreTest, AScanReadsPageByPageAndSeesEveryRowOnce) {
  auto store = Open(2, 7);
  ASSERT_TRUE(store);
  std::vector<ImportedPlayer> players(50);
  for (std::size_t i = 0; i < players.size(); ++i) {
    players[i].deviceHash = "device " + std::to_string(i);
    players[i].name = "P";
    players[i].bests.emplace_back(All, ScoreEntry{0, static_cast<Score>(i), 1});
  }
  auto ids = store->Import(players);
  ASSERT_TRUE(ids.Ok()) << ids.Failure().detail;
  std::map<PlayerId, Score> seen;
  const WindowKey windows[] = {All};
  auto scanned = store->ScanWindows(windows, [&](const WindowKey&, const ScoreEntry& entry) {
    EXPECT_TRUE(seen.emplace(entry.playerId, entry.score).second);
  });
  ASSERT_TRUE(scanned.Ok());
  EXPECT_EQ(scanned.Value(), 50u);
  for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(seen[ids.Value()[i]], static_cast<Score>(i));
}

TEST_F(PostgresStoreTest, AnImpossibleRowIsReportedAsCorrupt) {
  auto store = Open();
  ASSERT_TRUE(store);
  const PlayerId id = store->SignInDevice("device", "A").Value().playerId;
  ASSERT_TRUE(store->SubmitBest({id, 5, 1, {All}}).Ok());
  scratch->Exec("UPDATE bests SET score = -3");
  const WindowKey windows[] = {All};
  auto scanned = store->ScanWindows(windows, [](const WindowKey&, const ScoreEntry&) {});
  ASSERT_FALSE(scanned.Ok());
  EXPECT_EQ(scanned.Failure().error, StoreError::Corrupt);
}

}  // namespace
}  // namespace mtserver
