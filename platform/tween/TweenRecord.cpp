#include "tween/TweenRecord.h"

namespace mt {

void TweenRecord::Goto(double t) {
  if (!alive()) {
    if (linked && link.expired()) killed = true;  // the owner went: die without a word
    return;
  }
  if (t < delay) return;
  double local = t - delay;
  bool done = local >= duration() - kEndSlack;
  if (!started) {
    started = true;
    OnStart();
    if (!alive()) return;
  }
  Advance(done ? duration() : local, done);
  if (!done || killed) return;
  completed = true;
  if (onComplete) {
    std::function<void()> call = onComplete;  // the callback may replace or drop it
    call();
  }
}

}  // namespace mt
