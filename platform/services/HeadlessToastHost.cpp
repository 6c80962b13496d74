#include "services/HeadlessToastHost.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {

// What the game thread, the UI thread and records in flight share. Records posted to
// the main-thread queue hold it too, so a host replaced meanwhile leaves nothing dangling.
struct HeadlessToastHost::Shared {
  struct Task {
    std::string message;
    ToastLength length;
    double postedAt;
  };

  MainThreadQueue* mainThread = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Task> tasks;
  bool busy = false;
  bool stop = false;
  double lastHiddenAt = 0;  // UI thread only

  std::vector<ToastRecord> shown;  // game thread only
  Event<const ToastRecord&> onShown;
  std::thread thread;
};

HeadlessToastHost::HeadlessToastHost() : shared_(std::make_shared<Shared>()) {
  shared_->mainThread = &Application::Current().mainThread();
  shared_->thread = std::thread(
      [weak = std::weak_ptr<Shared>(shared_)] {
        if (auto shared = weak.lock()) RunUiThread(std::move(shared));
      });
}

HeadlessToastHost::~HeadlessToastHost() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  if (shared_->thread.joinable()) shared_->thread.join();
}

void HeadlessToastHost::ShowToastMessage(std::string message, ToastLength length) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->tasks.push_back({std::move(message), length, Time::unscaledTime()});
  }
  shared_->wake.notify_one();
}

const std::vector<ToastRecord>& HeadlessToastHost::shown() const { return shared_->shown; }

Event<const ToastRecord&>& HeadlessToastHost::onShown() { return shared_->onShown; }

void HeadlessToastHost::WaitIdle() {
  std::unique_lock lock(shared_->mutex);
  shared_->idle.wait(lock, [this] { return shared_->tasks.empty() && !shared_->busy; });
}

void HeadlessToastHost::RunUiThread(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->mutex);
  while (true) {
    shared->wake.wait(lock, [&] { return shared->stop || !shared->tasks.empty(); });
    if (shared->stop) break;
    auto task = std::move(shared->tasks.front());
    shared->tasks.pop_front();
    shared->busy = true;
    lock.unlock();

    // Lay the toast after the one before it, as the platform queues them.
    ToastRecord record;
    record.message = std::move(task.message);
    record.length = task.length;
    record.shownAt = std::max(task.postedAt, shared->lastHiddenAt);
    record.hiddenAt = record.shownAt + ToastHost::DurationOf(task.length);
    shared->lastHiddenAt = record.hiddenAt;
    Log::Info("Toast: " + record.message);

    // Hand it back to the game thread.
    shared->mainThread->Post([shared, record = std::move(record)] {
      shared->shown.push_back(record);
      shared->onShown.Invoke(record);
    });

    lock.lock();
    shared->busy = false;
    if (shared->tasks.empty()) shared->idle.notify_all();
  }
  shared->idle.notify_all();
}

}  // namespace mt
