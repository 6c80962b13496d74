#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/ApplicationConfig.h"
#include "core/Lifecycle.h"
#include "core/MainThreadQueue.h"
#include "core/RoutineScheduler.h"
#include "core/SceneManager.h"
#include "core/Subsystem.h"
#include "core/Time.h"

namespace mt {

/// The engine root: scenes, the component lifecycle, routines, platform services and
/// the frame loop. One exists at a time; it is reachable as Application::Current().
class Application {
 public:
  explicit Application(ApplicationConfig config = {});
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  /// The live application. Only valid while one exists.
  static Application& Current();
  /// True while an application exists.
  static bool HasCurrent();

  /// How the application was set up.
  const ApplicationConfig& config() const { return config_; }
  /// The scenes.
  SceneManager& scenes() { return *scenes_; }
  /// The routines.
  RoutineScheduler& routines() { return routines_; }
  /// The component lifecycle.
  Lifecycle& lifecycle() { return lifecycle_; }
  /// Work handed to the game thread from other threads.
  MainThreadQueue& mainThread() { return mainThread_; }

  /// The platform service of type T, made on first use.
  template <class T>
  T& Get();
  /// The service of type T if installed, else null.
  template <class T>
  T* Find() const;
  /// Installs (or replaces) the service of type T; returns it.
  template <class T>
  T& Install(std::unique_ptr<T> service);

  /// Runs one frame covering the configured frame time.
  void RunFrame();
  /// Runs one frame covering `realSeconds`.
  void RunFrame(double realSeconds);
  /// Runs n frames of the configured frame time (stops early when quit is asked).
  void RunFrames(std::int64_t n);
  /// Runs frames until `seconds` of real time have been covered (or quit is asked).
  void RunSeconds(double seconds);

  /// The clock and the fixed-step loop's remainder now (a replay starts from it).
  ClockState SaveClock() const;
  /// Puts back a saved clock: later frames run their fixed steps as after the save.
  void RestoreClock(const ClockState& saved);

  /// Asks the application to end; run loops stop after the current frame.
  void Quit();
  /// True once Quit was called.
  bool quitRequested() const { return quitRequested_; }
  /// The game's version string.
  static const std::string& version();
  /// The platform the game runs on.
  static RuntimePlatform platform();

 private:
  void RunFixedSteps();
  /// Calls `hook` on every service in the order they were made; a service installed
  /// meanwhile joins from the next call on.
  template <class Hook>
  void ForEachService(Hook hook);
  void AddService(const std::type_info& type, std::unique_ptr<Subsystem> service);
  /// The service installed for that type, or null: from the answers kept since the
  /// services last changed, else by the address of its type information (one compare
  /// each), then by its name (another copy of it).
  Subsystem* FindService(const std::type_info& type) const;
  /// The slot of serviceLookups_ that keeps the answer for a type.
  static std::size_t LookupSlot(const std::type_info& type) {
    const auto address = reinterpret_cast<std::uintptr_t>(&type);
    return ((address >> 4) ^ (address >> 9)) % kServiceLookups;
  }
  /// Walks the services for FindService.
  Subsystem* SearchService(const std::type_info& type) const;
  /// Forgets FindService's kept answers (a service was installed, replaced or removed).
  void ForgetServiceLookups() const { serviceLookups_ = {}; }

  /// A service and the type it was installed as.
  struct Service {
    const std::type_info* type;
    std::unique_ptr<Subsystem> service;
  };

  ApplicationConfig config_;
  Application* previous_ = nullptr;
  Lifecycle lifecycle_;
  RoutineScheduler routines_;
  MainThreadQueue mainThread_;
  std::vector<Service> services_;  // in the order they were made
  /// FindService's answers (null included) by type, a few slots picked by the type's address.
  struct ServiceLookup {
    const std::type_info* type = nullptr;
    Subsystem* service = nullptr;
  };
  static constexpr std::size_t kServiceLookups = 16;
  mutable std::array<ServiceLookup, kServiceLookups> serviceLookups_{};
  std::unique_ptr<SceneManager> scenes_;
  double fixedAccumulator_ = 0;
  double fixedTime_ = 0;
  bool quitRequested_ = false;
};

template <class T>
T& Application::Get() {
  if (T* existing = Find<T>()) return *existing;
  return Install(std::make_unique<T>());
}

template <class T>
T* Application::Find() const {
  // The kept answer in place here; the call only when there is none.
  const std::type_info& type = typeid(T);
  const ServiceLookup& kept = serviceLookups_[LookupSlot(type)];
  return static_cast<T*>(kept.type == &type ? kept.service : FindService(type));
}

template <class T>
T& Application::Install(std::unique_ptr<T> service) {
  T& installed = *service;
  AddService(typeid(T), std::move(service));
  return installed;
}

}  // namespace mt
