/*
 * Passes a component's switches and routines on to the application's lifecycle and routine
 * scheduler, keeping only the flags here. Most of it reads gameObject_, so a component must be
 * attached to an object first.
 */
#include "core/Component.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/RoutineScheduler.h"

namespace mt {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes, as there is nothing to deliver yet.
  if (gameObject_->activeInHierarchy()) Application::Current().lifecycle().Sync(*this);
}

void Component::SetResting(IdleStep step, bool resting) {
  // With resting_ at 2, resting in step 4 gives 6; ending the rest in step 2 then leaves 4.
  const auto now = static_cast<unsigned char>(resting ? resting_ | step : resting_ & ~step);
  if (now == resting_) return;
  resting_ = now;
  if (updating_) Application::Current().lifecycle().RestChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + gameObject_->name + "' is inactive");
    return {};
  }
  // Passing this as the owner is what lets StopAllRoutines find the routine.
  return Application::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Application::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Application::Current().routines().StopAll(this); }

namespace {
// The call is taken by value so that it lives in the coroutine's own frame through the wait.
Routine DelayedCall(std::function<void()> call, double seconds) {
  co_await Seconds(seconds);
  call();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> call, double seconds) {
  return StartRoutine(DelayedCall(std::move(call), seconds));
}

}  // namespace mt
