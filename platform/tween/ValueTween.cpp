/*
 * Both methods look the tween's record up anew on each call and cast it to the handle's value
 * type, so a handle whose tween is gone changes nothing.
 */
#include "tween/ValueTween.h"

#include "core/Log.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "tween/ValueTweenRecord.h"

namespace mt {

template <class T>
ValueTween<T>& ValueTween<T>::From(T value) {
  auto* r = dynamic_cast<ValueTweenRecord<T>*>(record());
  if (!r || !r->alive()) return *this;
  if (r->started) {
    Log::Warning("From() was called on a tween that is already running; its start value was kept");
    return *this;
  }
  r->start = value;
  r->hasFrom = true;
  r->setter(value);
  return *this;
}

template <class T>
T ValueTween<T>::endValue() const {
  auto* r = dynamic_cast<ValueTweenRecord<T>*>(record());
  return r ? r->end : T{};
}

// A further value type needs its own line here.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;

}  // namespace mt
