/*
 * Passes callables between threads through a mutex-guarded vector that Drain empties in one swap.
 */
#include "core/MainThreadQueue.h"

namespace mt {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(queue_);
  }
  // Runs with the mutex released, so an item may itself call Post.
  for (auto& work : ready) work();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace mt
