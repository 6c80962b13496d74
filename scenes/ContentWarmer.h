#pragma once

namespace mergetide {

/// Makes the game's looks and sounds (all painted and synthesised by code) side by side
/// on worker threads, so that start-up waits for the slowest of them rather than their sum.
/// Each look is made once per process; later uses find it ready.
class ContentWarmer {
 public:
  /// Makes every fixed look and sound now, in parallel; returns when all are ready.
  static void MakeAll();
};

}  // namespace mergetide
