#include "core/BackgroundWork.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace mt {

#ifdef __EMSCRIPTEN__
// The browser build has one thread: each job runs as it is added, so nothing is left over.
BackgroundWork::BackgroundWork(std::size_t workers) : maxWorkers_(std::max<std::size_t>(1, workers)) {}

BackgroundWork::~BackgroundWork() { stopping_ = true; }

void BackgroundWork::Add(std::function<void()> job, bool) {
  if (stopping_ || !job) return;
  ++running_;
  live_ = 1;
  job();
  --running_;
  live_ = 0;
}

void BackgroundWork::Finish() {}

std::size_t BackgroundWork::unfinished() { return running_; }

std::size_t BackgroundWork::WorkersBesideTheGame(std::size_t) { return 1; }

void BackgroundWork::Work() {}
#else
BackgroundWork::BackgroundWork(std::size_t workers) : maxWorkers_(std::max<std::size_t>(1, workers)) {}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  for (std::thread& worker : workers_) worker.join();
}

void BackgroundWork::Add(std::function<void()> job, bool urgent) {
  std::lock_guard lock(mutex_);
  if (stopping_ || !job) return;
  if (urgent) {
    pending_.push_front(std::move(job));
  } else {
    pending_.push_back(std::move(job));
  }
  // Workers that ended are joined here, so a long session keeps no dead threads.
  for (std::thread::id id : ended_) {
    auto it = std::find_if(workers_.begin(), workers_.end(), [id](const std::thread& t) { return t.get_id() == id; });
    if (it == workers_.end()) continue;
    it->join();
    workers_.erase(it);
  }
  ended_.clear();
  // Live workers take new jobs as they come; another starts while there are more waiting.
  if (live_ < maxWorkers_ && live_ < pending_.size() + running_) {
    ++live_;
    workers_.emplace_back([this] { Work(); });
  }
}

void BackgroundWork::Finish() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
}

std::size_t BackgroundWork::unfinished() {
  std::lock_guard lock(mutex_);
  return pending_.size() + running_;
}

std::size_t BackgroundWork::WorkersBesideTheGame(std::size_t most) {
  // The cores this process may run on (a process pinned to one core gets one worker, not
  // as many as the machine has cores to fight over it).
  std::size_t usable = std::thread::hardware_concurrency();
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) usable = static_cast<std::size_t>(CPU_COUNT(&allowed));
#endif
  const std::size_t cores = std::max<std::size_t>(2, usable);
  return std::clamp<std::size_t>(cores - 1, 1, most);
}

void BackgroundWork::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_ || pending_.empty()) break;
    std::function<void()> job = std::move(pending_.front());
    pending_.pop_front();
    ++running_;
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    --running_;
    if (pending_.empty() && running_ == 0) finished_.notify_all();
  }
  --live_;
  ended_.push_back(std::this_thread::get_id());
  finished_.notify_all();
}

#endif

}  // namespace mt
