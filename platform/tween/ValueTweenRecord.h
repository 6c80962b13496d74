#pragma once

#include <functional>

#include "tween/TweenRecord.h"

namespace mt {

/// A tween of one value of type T (float, Vec2, Vec3) through a getter and a setter.
template <class T>
class ValueTweenRecord final : public TweenRecord {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{};
  T end{};
  float length = 0;
  bool hasFrom = false;

  double duration() const override { return length; }

 protected:
  void OnStart() override {
    if (hasFrom) {
      setter(start);
    } else {
      start = getter();
    }
  }

  void Advance(double local, bool done) override {
    if (done) {
      setter(end);
      return;
    }
    float k = EaseValue(ease, static_cast<float>(local / length));
    setter(start + (end - start) * k);
  }
};

}  // namespace mt
