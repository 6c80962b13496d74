#include "core/Application.h"

#include <algorithm>
#include <cassert>

#include "core/Component.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Trace.h"

namespace mt {
namespace {
Application* current = nullptr;
}

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
  if (current) Log::Warning("An Application was made while another exists; the new one is current until it ends");
  previous_ = current;
  current = this;
  Time::Reset();
  Random::InitState(config_.seed);
  scenes_ = std::make_unique<SceneManager>();
}

Application::~Application() {
  // Objects go first (their OnDestroy may still use services), then routines, then services.
  scenes_->UnloadAll();
  lifecycle_.ProcessDestroys();
  routines_.Clear();
  scenes_.reset();
  while (!services_.empty()) {
    // Out of the list before it goes, so that its own teardown cannot find it.
    std::unique_ptr<Subsystem> last = std::move(services_.back().service);
    services_.pop_back();
    ForgetServiceLookups();
    last.reset();
  }
  if (current == this) current = previous_;
}

Application& Application::Current() {
  assert(current && "no Application exists");
  return *current;
}

bool Application::HasCurrent() { return current != nullptr; }

const std::string& Application::version() { return Current().config_.version; }

RuntimePlatform Application::platform() { return Current().config_.platform; }

Subsystem* Application::FindService(const std::type_info& type) const {
  ServiceLookup& slot = serviceLookups_[LookupSlot(type)];
  if (slot.type == &type) return slot.service;
  slot = {&type, SearchService(type)};
  return slot.service;
}

Subsystem* Application::SearchService(const std::type_info& type) const {
  for (const Service& entry : services_) {
    if (entry.type == &type) return entry.service.get();
  }
  for (const Service& entry : services_) {
    if (*entry.type == type) return entry.service.get();
  }
  return nullptr;
}

void Application::AddService(const std::type_info& type, std::unique_ptr<Subsystem> service) {
  for (Service& entry : services_) {
    if (*entry.type == type) {
      // A replacement keeps its place in the order; the old one goes once it is out.
      std::unique_ptr<Subsystem> old = std::move(entry.service);
      entry.service = std::move(service);
      ForgetServiceLookups();
      return;
    }
  }
  services_.push_back({&type, std::move(service)});
  ForgetServiceLookups();
}

void Application::RunFrame() { RunFrame(config_.frameTime); }

template <class Hook>
void Application::ForEachService(Hook hook) {
  // Index loop: a hook may install a service, which joins from the next call on.
  std::size_t count = services_.size();
  for (std::size_t i = 0; i < count; ++i) hook(*services_[i].service);
}

void Application::RunFrame(double realSeconds) {
  // 1. Input, work handed over from other threads, scene activation.
  Time::BeginFrame(realSeconds);
  ForEachService([](Subsystem& s) { s.BeginFrame(); });
  mainThread_.Drain();
  scenes_->Update();

  // 2. Start for components that became active.
  lifecycle_.RunStarts();

  // 3. Physics at the fixed step.
  RunFixedSteps();

  // 4. Update, then routines whose wait is over, then tweens.
  lifecycle_.RunStep(&Component::Update);
  routines_.ResumeFrame();
  ForEachService([](Subsystem& s) { s.AfterUpdate(); });

  // 5. LateUpdate.
  lifecycle_.RunStep(&Component::LateUpdate);

  // 6. Draw, end-of-frame routines, deferred destruction.
  ForEachService([](Subsystem& s) { s.Draw(); });
  routines_.ResumeEndOfFrame();
  lifecycle_.ProcessDestroys();
  Trace::Flush();
}

void Application::RunFixedSteps() {
  const double step = Time::fixedDeltaTime();
  fixedAccumulator_ += Time::deltaTime();
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    Time::SetInFixedStep(true, fixedTime_);
    lifecycle_.RunStep(&Component::FixedUpdate);
    ForEachService([step](Subsystem& s) { s.FixedStep(static_cast<float>(step)); });
    fixedTime_ += step;
    Time::SetInFixedStep(false, fixedTime_);
  }
}

void Application::RunFrames(std::int64_t n) {
  for (std::int64_t i = 0; i < n && !quitRequested_; ++i) RunFrame();
}

void Application::RunSeconds(double seconds) {
  double covered = 0;
  while (covered + 1e-9 < seconds && !quitRequested_) {
    RunFrame();
    covered += config_.frameTime;
  }
}

ClockState Application::SaveClock() const {
  ClockState saved = Time::Save();
  saved.fixedTime = fixedTime_;
  saved.fixedAccumulator = fixedAccumulator_;
  return saved;
}

void Application::RestoreClock(const ClockState& saved) {
  Time::Restore(saved);
  fixedTime_ = saved.fixedTime;
  fixedAccumulator_ = saved.fixedAccumulator;
}

void Application::Quit() { quitRequested_ = true; }

}  // namespace mt
