#include "server/web/NameWatchingStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempDir.h"
#include "server/store/SqliteStore.h"

namespace mtserver {
namespace {

class NameWatchingStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<NameWatchingStore> Open() {
    StoreFailure failure;
    auto inner = SqliteStore::Open(dir / "leaderboard.db", failure);
    EXPECT_TRUE(inner) << failure.detail;
    return std::make_unique<NameWatchingStore>(std::move(inner));
  }
  static PlayerId SignIn(Store& store, const std::string& device, const std::string& name) {
    auto signIn = store.SignInDevice(std::string(32, 'h') + device, name);
    return signIn.Ok() ? signIn.Value().playerId : 0;
  }

  TempDir dir;
};

TEST_F(NameWatchingStoreTest, SignInsRenamesAndReadsKeepTheDirectoryAsTheStore) {
  PlayerId alice = 0;
  PlayerId bob = 0;
  {
    auto store = Open();
    alice = SignIn(*store, "a", "Alice");
    bob = SignIn(*store, "b", "Bob");
    EXPECT_EQ(store->Directory().Find(alice), "Alice");
    ASSERT_TRUE(store->Rename(alice, "Alicia").Ok());
    EXPECT_EQ(store->Directory().Find(alice), "Alicia");
    EXPECT_FALSE(store->Rename(999, "Nobody").Ok());
    EXPECT_EQ(store->Directory().Find(999), std::nullopt);
  }
  // A fresh process knows nobody until it reads them or warms up.
  auto store = Open();
  EXPECT_EQ(store->Directory().Find(alice), std::nullopt);
  const PlayerId asked[] = {bob, 12345};
  auto names = store->Names(asked);
  ASSERT_TRUE(names.Ok());
  ASSERT_EQ(names.Value().size(), 1u);
  EXPECT_EQ(store->Directory().Find(bob), "Bob");

  // The warming fills the rest but never undoes a rename made meanwhile.
  ASSERT_TRUE(store->Rename(bob, "Roberto").Ok());
  bool handedOut = false;
  store->Warm([&]() -> std::vector<PlayerId> {
    if (handedOut) return {};
    handedOut = true;
    return {alice, bob};
  });
  for (int i = 0; i < 500 && !store->Warmed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(store->Warmed());
  EXPECT_EQ(store->Directory().Find(alice), "Alicia");
  EXPECT_EQ(store->Directory().Find(bob), "Roberto");
}


// The only writer of its store answers the names it holds from memory, in the order asked,
// and reads only the others (which it then holds too).
TEST_F(NameWatchingStoreTest, ASoleWriterAnswersTheNamesItHoldsFromMemory) {
  PlayerId alice = 0;
  {
    auto earlier = Open();
    alice = SignIn(*earlier, "a", "Alice");
  }
  auto store = Open();
  store->SoleWriter();
  const PlayerId bob = SignIn(*store, "b", "Bob");
  const PlayerId asked[] = {bob, 12345, alice};
  auto names = store->Names(asked);
  ASSERT_TRUE(names.Ok());
  ASSERT_EQ(names.Value().size(), 2u);
  EXPECT_EQ(names.Value()[0].playerId, bob);
  EXPECT_EQ(names.Value()[0].name, "Bob");
  EXPECT_EQ(names.Value()[1].playerId, alice);
  EXPECT_EQ(names.Value()[1].name, "Alice");
  EXPECT_EQ(store->Directory().Find(alice), "Alice");

  // Behind its back (what a sole writer rules out) the store changes; memory answers.
  StoreFailure failure;
  auto behind = SqliteStore::Open(dir / "leaderboard.db", failure);
  ASSERT_TRUE(behind && behind->Rename(bob, "Changed").Ok());
  const PlayerId justBob[] = {bob};
  EXPECT_EQ(store->Names(justBob).Value().at(0).name, "Bob");
  // A rename through it is what it answers next.
  ASSERT_TRUE(store->Rename(bob, "Roberto").Ok());
  EXPECT_EQ(store->Names(justBob).Value().at(0).name, "Roberto");
}

}  // namespace
}  // namespace mtserver
