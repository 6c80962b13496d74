#include "core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mt {
namespace {

// One worker takes the jobs in their order, an urgent one before those still waiting.
TEST(BackgroundWork, JobsRunInOrderWithUrgentOnesFirst) {
  std::mutex mutex;
  std::vector<std::string> ran;
  auto note = [&](std::string what) {
    return [&, what] {
      std::lock_guard lock(mutex);
      ran.push_back(what);
    };
  };
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  BackgroundWork work(1);
  // The first job holds the only worker until the others are queued.
  work.Add([gate] { gate.wait_for(std::chrono::seconds(10)); });
  work.Add(note("a"));
  work.Add(note("b"));
  work.Add(note("soon"), true);
  work.Add(note("sooner"), true);
  open.set_value();
  work.Finish();
  EXPECT_EQ(ran, (std::vector<std::string>{"sooner", "soon", "a", "b"}));
  EXPECT_EQ(work.unfinished(), 0u);

  // Work keeps coming after the worker ran dry: a new one takes it.
  work.Add(note("later"));
  work.Finish();
  EXPECT_EQ(ran.back(), "later");
}

// Going away drops what has not started and lets the job in hand finish.
TEST(BackgroundWork, GoingAwayFinishesTheJobInHandAndDropsTheRest) {
  std::promise<void> started;
  bool inHandDone = false, droppedRan = false;
  auto work = std::make_unique<BackgroundWork>(1);
  BackgroundWork* live = work.get();
  live->Add([&started, live, &inHandDone] {
    started.set_value();
    // Hold on until the owner has begun to go away: the queue behind this job is then gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (live->unfinished() > 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    inHandDone = true;
  });
  live->Add([&droppedRan] { droppedRan = true; });
  started.get_future().wait();
  work.reset();
  EXPECT_TRUE(inHandDone);
  EXPECT_FALSE(droppedRan);
}

}  // namespace
}  // namespace mt
