#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace mt {

struct RoutineRecord;

#ifdef __EMSCRIPTEN__
/// What passes control from one routine to the next: the browser's WebAssembly has no tail
/// calls, so there the next routine is resumed from inside the one that hands over.
using RoutineTransfer = void;
#else
/// What passes control from one routine to the next: the handle to run next.
using RoutineTransfer = std::coroutine_handle<>;
#endif

/// A timed sequence written as a C++20 coroutine, started on a component with
/// Component::StartRoutine. Inside, co_await NextFrame(), Seconds(s), RealSeconds(s),
/// Until(pred), EndOfFrame() or another Routine (which runs to its end first).
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// Resumes the routine that awaited a nested one, or marks a top-level routine finished.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    RoutineTransfer await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;         // the top-level routine this frame runs under
    std::coroutine_handle<> continuation;    // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Awaiting a routine runs it, nested, until it finishes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  /// Hands the awaiting routine's record to the nested one and starts it.
  RoutineTransfer await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, Nested };

/// Waits until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time (frozen at time scale 0); at least one frame.
struct Seconds {
  explicit Seconds(double seconds_) : seconds(seconds_) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits the given seconds of real time (runs on at time scale 0); at least one frame.
struct RealSeconds {
  explicit RealSeconds(double seconds_) : seconds(seconds_) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds; checked now, then once a frame after Update.
struct Until {
  explicit Until(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits until the end of the current frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Names a started routine, for StopRoutine.
struct RoutineHandle {
  std::uint64_t id = 0;
  /// True when it names a routine that was started.
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace mt
