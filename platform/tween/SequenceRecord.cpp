#include "tween/SequenceRecord.h"

#include <limits>

namespace mt {

void SequenceRecord::MarkKilled() {
  killed = true;
  for (Item& item : items) {
    if (item.tween) item.tween->MarkKilled();
  }
}

void SequenceRecord::ForEachChild(const std::function<void(TweenRecord&)>& visit) {
  for (Item& item : items) {
    if (!item.tween) continue;
    item.tween->ForEachChild(visit);
    visit(*item.tween);
  }
}

void SequenceRecord::Advance(double local, bool done) {
  // At the end every item is pushed past its own end, so rounding cannot leave one short.
  constexpr double kPastEnd = std::numeric_limits<double>::infinity();
  // The sequence's own curve bends its timeline (Linear leaves it as it is).
  if (!done && ease != Ease::Linear && end > 0) local = EaseValue(ease, static_cast<float>(local / end)) * end;
  for (std::size_t i = 0; i < items.size() && !killed; ++i) {
    Item& item = items[i];
    if (!done && local + kEndSlack < item.at) continue;
    if (item.tween) {
      item.tween->Goto(done ? kPastEnd : local - item.at);
    } else if (!item.fired) {
      item.fired = true;
      if (item.callback) item.callback();
    }
  }
}

}  // namespace mt
