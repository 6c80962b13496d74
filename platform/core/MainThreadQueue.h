#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace mt {

/// Hands work from other threads to the game thread: Post from anywhere, the frame
/// loop runs what was posted at the start of the next frame, in posting order.
class MainThreadQueue {
 public:
  /// Queues `work` for the game thread. Safe from any thread.
  void Post(std::function<void()> work);
  /// Runs everything posted so far (work posted meanwhile waits for the next drain).
  void Drain();
  /// Number of queued items.
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace mt
