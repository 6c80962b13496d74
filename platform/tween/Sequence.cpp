/*
 * Builds a sequence's timeline through its handle, before it runs. Append, Join and Insert go
 * through Add, which takes the tween's record from the engine and stores it with a start time. The
 * record's end and lastStart carry the position from one call to the next.
 */
#include "tween/Sequence.h"

#include "core/Log.h"
#include "tween/SequenceRecord.h"
#include "tween/TweenEngine.h"

namespace mt {

Sequence& Sequence::Add(const Tween& tween, Place place, double at) {
  auto* sequence = dynamic_cast<SequenceRecord*>(record());
  TweenEngine* engine = TweenEngine::Active();
  if (!sequence || !engine || !sequence->alive()) return *this;
  if (sequence->started || sequence->elapsed > 0) {
    Log::Warning("A sequence that is already running can't take more tweens; the tween was left as it is");
    return *this;
  }
  if (tween.id() == id_) {
    Log::Warning("A sequence can't be added to itself");
    return *this;
  }
  // Ownership moves here, so adding the same tween a second time gets null.
  std::unique_ptr<TweenRecord> child = engine->TakeForSequence(tween.id());
  if (!child) return *this;

  // Place the child and stretch the timeline to its end.
  double start = place == Place::AtEnd ? sequence->end : place == Place::WithLast ? sequence->lastStart : at;
  // The child's delay counts: a 2 s tween with a 1 s delay, appended at 3, ends at 6.
  double childEnd = start + child->totalDuration();
  // Insert leaves lastStart alone, so a later Join still lines up with the item before it.
  if (place != Place::At) sequence->lastStart = start;
  if (childEnd > sequence->end) sequence->end = childEnd;
  sequence->items.push_back({start, std::move(child), {}, false});
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Add(tween, Place::AtEnd, 0); }

Sequence& Sequence::Join(const Tween& tween) { return Add(tween, Place::WithLast, 0); }

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  return Add(tween, Place::At, seconds > 0 ? seconds : 0);
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* sequence = dynamic_cast<SequenceRecord*>(record());
  if (!sequence || sequence->started || seconds <= 0) return *this;
  // A Join right after the pause starts together with the pause, not after it.
  sequence->lastStart = sequence->end;
  sequence->end += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  auto* sequence = dynamic_cast<SequenceRecord*>(record());
  if (!sequence || sequence->started) return *this;
  // Neither end nor lastStart moves, so the next Append starts at this same time.
  sequence->items.push_back({sequence->end, nullptr, std::move(call), false});
  return *this;
}

float Sequence::duration() const {
  auto* sequence = dynamic_cast<SequenceRecord*>(record());
  return sequence ? static_cast<float>(sequence->end) : 0.0f;
}

}  // namespace mt
