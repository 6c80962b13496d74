/*
 * Checks which listeners an Event calls when the list is changed before or during a raise, and
 * when raises are nested. Listeners record into locals captured by reference, and the tests
 * compare those records after Invoke returns.
 */
#include <gtest/gtest.h>

#include "core/Event.h"

namespace mt {
namespace {

TEST(EventTest, ListenersRunInTheOrderTheyWereAdded) {
  Event<int> event;
  std::vector<std::pair<char, int>> calls;
  event.AddListener([&](int v) { calls.emplace_back('a', v); });
  event.AddListener([&](int v) { calls.emplace_back('b', v); });
  event.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 3}, {'b', 3}}));
}

TEST(EventTest, RemovalByHandleTakesOnlyThatListener) {
  Event<> event;
  int a = 0, b = 0;
  ListenerHandle first = event.AddListener([&] { ++a; });
  event.AddListener([&] { ++b; });
  event.RemoveListener(first);
  event.RemoveListener(first);  // a second removal is harmless
  event.Invoke();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ListenerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  Event<> event;
  int added = 0;
  // Each raise adds one more listener. The second raise calls the one added by the first and adds
  // another that is not called yet, so the count is 1, not 2.
  event.AddListener([&] { event.AddListener([&] { ++added; }); });
  event.Invoke();
  EXPECT_EQ(added, 0);
  event.Invoke();
  EXPECT_EQ(added, 1);
}

TEST(EventTest, ListenerRemovedDuringARaiseIsNotCalledAfterwards) {
  Event<> event;
  int later = 0;
  ListenerHandle second;
  // Captured by reference because the handle is filled in only by the next AddListener, still
  // before the first raise.
  event.AddListener([&] { event.RemoveListener(second); });
  second = event.AddListener([&] { ++later; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(later, 0);
}

TEST(EventTest, AListenerMayRemoveItselfAndTheRestStillRun) {
  Event<> event;
  ListenerHandle self;
  int others = 0;
  // The handle exists only once AddListener has returned, so the listener reads it by reference at
  // the raise.
  self = event.AddListener([&] { event.RemoveListener(self); });
  event.AddListener([&] { ++others; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(others, 2);
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, RaisingWithNoListenersDoesNothing) {
  StringEvent event;
  event.Invoke("Main");
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(EventTest, NestedRaisesReachEveryListener) {
  BoolEvent event;
  std::vector<bool> seen;
  event.AddListener([&](bool v) {
    seen.push_back(v);
    // Only the outer raise passes true, so the nesting stops after one level.
    if (v) event.Invoke(false);
  });
  event.Invoke(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace mt
