#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "services/ToastHost.h"
#include "services/ToastRecord.h"

namespace mt {

class MainThreadQueue;

/// A toast host without a screen. Like a phone it has its own UI thread: each toast is
/// handed to that thread with the time it was posted, the thread lays it after the toast
/// before it (shown at max(posted, previous hidden), hidden 2 s or 3.5 s later) and hands
/// the record back through the main-thread queue, where it joins shown() and raises onShown.
/// Needs a live Application when made.
class HeadlessToastHost : public ToastHost {
 public:
  HeadlessToastHost();
  ~HeadlessToastHost() override;
  HeadlessToastHost(const HeadlessToastHost&) = delete;
  HeadlessToastHost& operator=(const HeadlessToastHost&) = delete;

  /// Queues a toast for the UI thread, stamped with the current unscaled time.
  void ShowToastMessage(std::string message, ToastLength length) override;

  /// Every toast shown so far, in order (game thread; filled as the records come back).
  const std::vector<ToastRecord>& shown() const;
  /// Raised on the game thread for each toast shown.
  Event<const ToastRecord&>& onShown();
  /// Blocks until the UI thread has handled every toast queued so far (their records are
  /// then waiting in the main-thread queue for the next frame).
  void WaitIdle();

 private:
  struct Shared;
  // The UI thread's loop: takes toasts in order and hands their records back.
  static void RunUiThread(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
};

}  // namespace mt
