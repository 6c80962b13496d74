/*
 * Drives the headless toast host by posting toasts, waiting for it to go idle and running frames.
 * Toasts are timed in unscaled game time and queue one behind another. Their records reach shown()
 * and onShown() when the main thread runs a frame, so a test posts, waits, then runs a frame
 * before it reads results.
 */
#include "services/HeadlessToastHost.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/Application.h"
#include "core/Time.h"

namespace mt {
namespace {

class HeadlessToastHostTest : public ::testing::Test {
 protected:
  Application app;
  // Relies on app being declared first: Current() must find the host that the application set up.
  HeadlessToastHost& host = static_cast<HeadlessToastHost&>(ToastHost::Current());
};

TEST_F(HeadlessToastHostTest, ToastsAreShownOneAfterTheOtherWithTheirLengths) {
  app.RunFrames(6);  // unscaled time 0.1 s
  const double postedAt = Time::unscaledTime();
  host.ShowToastMessage("no internet", ToastLength::Short);
  host.ShowToastMessage("update the game", ToastLength::Long);
  host.ShowToastMessage("third", ToastLength::Short);
  host.WaitIdle();
  EXPECT_TRUE(host.shown().empty()) << "records come back through the main-thread queue";
  app.RunFrame();

  ASSERT_EQ(host.shown().size(), 3u);
  const auto& first = host.shown()[0];
  const auto& second = host.shown()[1];
  const auto& third = host.shown()[2];
  EXPECT_EQ(first.message, "no internet");
  EXPECT_DOUBLE_EQ(first.shownAt, postedAt);
  // Short lasts 2.0 s and Long 3.5 s, so the second toast runs from +2.0 to +5.5 and the third
  // starts there.
  EXPECT_DOUBLE_EQ(first.hiddenAt, postedAt + 2.0);
  EXPECT_EQ(second.message, "update the game");
  EXPECT_EQ(second.length, ToastLength::Long);
  EXPECT_DOUBLE_EQ(second.shownAt, postedAt + 2.0);
  EXPECT_DOUBLE_EQ(second.hiddenAt, postedAt + 5.5);
  EXPECT_DOUBLE_EQ(third.shownAt, postedAt + 5.5);
}

TEST_F(HeadlessToastHostTest, AToastAfterTheQueueEmptiedAppearsWhenPosted) {
  host.ShowToastMessage("early", ToastLength::Short);
  // The short toast ends after 2 s, so 3 s of frames leave nothing for the next one to wait
  // behind.
  app.RunSeconds(3.0);
  const double postedAt = Time::unscaledTime();
  host.ShowToastMessage("later", ToastLength::Long);
  host.WaitIdle();
  app.RunFrame();
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_DOUBLE_EQ(host.shown()[1].shownAt, postedAt);
}

TEST_F(HeadlessToastHostTest, OnShownIsRaisedOnTheGameThread) {
  std::vector<std::string> messages;
  std::thread::id gameThread = std::this_thread::get_id();
  bool onGameThread = true;
  host.onShown().AddListener([&](const ToastRecord& record) {
    messages.push_back(record.message);
    onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
  });
  host.ShowToastMessage("hello", ToastLength::Short);
  host.WaitIdle();
  EXPECT_TRUE(messages.empty());
  app.RunFrame();
  EXPECT_EQ(messages, std::vector<std::string>{"hello"});
  EXPECT_TRUE(onGameThread);
}

TEST(HeadlessToastHost, AHostReplacedWithToastsInFlightLeavesNothingDangling) {
  Application app;
  auto& host = static_cast<HeadlessToastHost&>(ToastHost::Current());
  host.ShowToastMessage("in flight", ToastLength::Short);
  host.WaitIdle();
  // WaitIdle came first so that the record is already queued when Install destroys the old host.
  // The reference host must not be used from here on.
  app.Install<ToastHost>(std::make_unique<HeadlessToastHost>());
  app.RunFrame();  // the old host's record arrives after the host is gone
  EXPECT_TRUE(static_cast<HeadlessToastHost&>(ToastHost::Current()).shown().empty());
}

}  // namespace
}  // namespace mt
