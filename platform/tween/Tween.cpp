/*
 * Forwards handle calls to the record the id names, looked up afresh each time. The setters store
 * fields that the engine and Goto read later, and do nothing when no record is found.
 */
#include "tween/Tween.h"

#include <limits>

#include "core/Log.h"
#include "core/Tracked.h"
#include "tween/TweenEngine.h"
#include "tween/TweenRecord.h"

namespace mt {

TweenRecord* Tween::record() const {
  if (id_ == 0) return nullptr;
  TweenEngine* engine = TweenEngine::Active();
  return engine ? engine->FindRecord(id_) : nullptr;
}

bool Tween::IsActive() const {
  TweenRecord* r = record();
  return r && r->alive();
}

void Tween::Kill(bool complete) {
  TweenRecord* r = record();
  if (!r || !r->alive()) return;
  // Infinity is past any delay and length, so Goto applies the final state and runs onComplete
  // before the kill.
  if (complete) r->Goto(std::numeric_limits<double>::infinity());
  r->MarkKilled();
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = record();
  if (!r || r->started) return *this;
  // The sequence worked out its end from the delay and length when the tween was added.
  if (r->inSequence) {
    Log::Warning("The delay of a tween already placed in a sequence can't change; set it before adding the tween");
    return *this;
  }
  r->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (TweenRecord* r = record()) r->onComplete = std::move(call);
  return *this;
}

Tween& Tween::SetLink(const Tracked& owner) {
  if (TweenRecord* r = record()) {
    r->link = owner.LifeToken();
    // An empty weak_ptr counts as expired too, so this flag tells an unlinked tween from one whose
    // owner is gone.
    r->linked = true;
  }
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenRecord* r = record()) r->ignoreTimeScale = ignore;
  return *this;
}

}  // namespace mt
