#pragma once

#include <cstdint>
#include <functional>

#include "core/Routine.h"

namespace mt {

class Component;

/// The scheduler's book-keeping for one started (top-level) routine.
struct RoutineRecord {
  std::uint64_t id = 0;
  Component* owner = nullptr;          // null once the owner has stopped it
  Routine::Handle root;                // the top-level coroutine frame, owned here
  std::coroutine_handle<> leaf;        // the innermost suspended coroutine
  WaitKind wait = WaitKind::NextFrame;
  std::int64_t frame = 0;              // not resumed before this frame
  double until = 0;                    // time a seconds wait ends at
  std::function<bool()> predicate;     // for Until
  bool finished = false;
  bool stopped = false;
  bool running = false;
};

}  // namespace mt
