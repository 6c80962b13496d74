#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/runs/FairQueue.h"

namespace mtserver {
namespace {

// Pops everything left, in order.
std::vector<std::string> Drain(FairQueue& queue) {
  std::vector<std::string> order;
  while (auto run = queue.Pop()) order.push_back(*run);
  return order;
}

TEST(FairQueueTest, PlayersTakeTurnsSoAFloodDelaysANewcomerByOneCheckAtMost) {
  FairQueue queue;
  for (const char* run : {"a1", "a2", "a3", "a4"}) queue.Push(1, run);
  EXPECT_EQ(queue.Pop(), "a1");  // a checker takes Ann's first
  queue.Push(2, "b1");           // Bob comes while Ann's flood waits
  queue.Push(3, "c1");
  queue.Push(3, "c2");
  EXPECT_EQ(queue.Size(), 6u);
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"b1", "c1", "a2", "c2", "a3", "a4"}));
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Pop(), std::nullopt);
}

TEST(FairQueueTest, UploadingAgainJustAfterEachTurnDoesNotJumpTheLine) {
  FairQueue queue;
  queue.Push(1, "a1");
  queue.Push(2, "b1");
  queue.Push(2, "b2");
  EXPECT_EQ(queue.Pop(), "a1");
  queue.Push(1, "a2");  // Ann had her turn: she is no newcomer now
  EXPECT_EQ(queue.Pop(), "b1");
  queue.Push(1, "a3");
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"a2", "b2", "a3"}));
}

}  // namespace
}  // namespace mtserver
