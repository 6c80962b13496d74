/*
 * Moves control between a routine, the routines it awaits and the scheduler. Awaiting a nested
 * routine gives it the parent's record and runs it; its end resumes the parent, or marks the
 * record finished when there is none. The other waits only note in the record which coroutine to
 * resume and when, and control then returns to whoever resumed the routine.
 */
#include "core/Routine.h"

#include <exception>
#include <string>

#include "core/Log.h"
#include "core/RoutineRecord.h"
#include "core/Time.h"

namespace mt {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineTransfer Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.record = parent.promise().record;
  child.continuation = parent;
  if (child.record) {
    child.record->leaf = handle_;
    child.record->wait = WaitKind::Nested;
  }
#ifdef __EMSCRIPTEN__
  handle_.resume();
#else
  return handle_;
#endif
}

RoutineTransfer Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation) {
    // The scheduler resumes whatever leaf names, so it must point back at the parent before the
    // parent runs on.
    if (promise.record) promise.record->leaf = promise.continuation;
#ifdef __EMSCRIPTEN__
    promise.continuation.resume();
    return;
#else
    return promise.continuation;
#endif
  }
  if (promise.record) promise.record->finished = true;
#ifndef __EMSCRIPTEN__
  return std::noop_coroutine();
#endif
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
  // The whole routine stops, even when a nested part threw.
  if (record) record->stopped = true;
}

namespace {

RoutineRecord& Suspend(Routine::Handle h, WaitKind kind) {
  RoutineRecord& record = *h.promise().record;
  record.leaf = h;
  record.wait = kind;
  // The next frame is the earliest a wait can end, so even Seconds(0) takes one frame.
  record.frame = Time::frameCount() + 1;
  return record;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::NextFrame); }

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, WaitKind::ScaledSeconds).until = Time::time() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, WaitKind::RealSeconds).until = Time::unscaledTime() + seconds;
}

void Until::await_suspend(Routine::Handle h) { Suspend(h, WaitKind::Until).predicate = predicate; }

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  // Lowers the minimum that Suspend set, so a routine that waits during the frame step can still
  // resume at the end of this same frame.
  Suspend(h, WaitKind::EndOfFrame).frame = Time::frameCount();
}

}  // namespace mt
