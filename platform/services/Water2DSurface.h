#pragma once

#include <cstdint>
#include <vector>

namespace mt {

/// The rippling top of a body of water: a row of spring columns. Each column is pulled
/// back to rest (tension), loses speed (dampening) and pulls on its neighbours (spread),
/// so a push at one place travels sideways and dies out.
///
/// Steps and pushes are kept in order and carried out when something looks at the columns
/// (a headless run, where nothing draws the water, never pays for the ripples): every
/// reading is exactly what stepping at once would have given.
class Water2DSurface {
 public:
  /// Sets the number of columns (at least 2) and their spacing; all come to rest.
  void Resize(int columns, float spacing);
  /// Advances the columns by dt seconds in `substeps` equal parts.
  void Step(float dt, float tension, float dampening, float spread, int substeps);
  /// Adds `speed` (units per second, negative is down) to one column.
  void Push(int column, float speed);
  /// Number of columns.
  int columnCount() const { return static_cast<int>(height_.size()); }
  /// A column's height above (positive) or below the rest level.
  float Height(int column) const;
  /// A column's vertical speed.
  float Speed(int column) const;
  /// The largest |height| over the columns.
  float MaxAmplitude() const;
  /// True when every column is at rest.
  bool calm() const;
  /// Steps and pushes asked for and not yet carried out (a run of equal steps counts once).
  std::size_t pendingCount() const { return runs_.size() + pushes_.size(); }

 private:
  // A push asked for.
  struct PendingPush {
    int column = 0;
    float speed = 0;
  };
  // A run of equal steps asked for, after the first `pushesBefore` pending pushes.
  struct PendingRun {
    float dt = 0, tension = 0, dampening = 0, spread = 0;
    int substeps = 0;
    std::int64_t count = 0;
    std::size_t pushesBefore = 0;
  };
  // Beyond this much kept work it is done at once, so what is kept stays small (well
  // over the pushes of an hour's game; a reader catches up every frame anyway).
  static constexpr std::size_t kMaxPendingPushes = std::size_t{1} << 16;
  static constexpr std::size_t kMaxPendingRuns = std::size_t{1} << 14;

  /// Carries out what is pending, if anything (the readers call it, hence const).
  void Settle() const {
    if (!runs_.empty() || !pushes_.empty()) CatchUp();
  }
  void CatchUp() const;
  void StepNow(float dt, float tension, float dampening, float spread, int substeps) const;

  // The columns as of the work done so far: brought up to date by CatchUp.
  mutable std::vector<float> height_;
  mutable std::vector<float> speed_;
  mutable std::vector<float> accel_;
  mutable std::vector<PendingRun> runs_;
  mutable std::vector<PendingPush> pushes_;
  float spacing_ = 0.1f;
  mutable bool calm_ = true;  // every column at rest: stepping is skipped (and no denormals build up)
};

}  // namespace mt
