#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tween/TweenRecord.h"

namespace mt {

/// A timeline of tweens and callbacks, each placed at a start time.
class SequenceRecord final : public TweenRecord {
 public:
  struct Item {
    double at = 0;
    std::unique_ptr<TweenRecord> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };

  std::vector<Item> items;
  /// Where the next Append goes.
  double end = 0;
  /// Where the last appended item started (a Join starts there too).
  double lastStart = 0;

  double duration() const override { return end; }
  void MarkKilled() override;
  void ForEachChild(const std::function<void(TweenRecord&)>& visit) override;

 protected:
  void Advance(double local, bool done) override;
};

}  // namespace mt
