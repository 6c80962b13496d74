#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Rect.h"
#include "core/Tracked.h"
#include "core/Vec2.h"
#include "services/Water2DSurface.h"

namespace mt {

class Collider2D;
class PhysicsWorld;

/// A rectangular body of water centred on its object (width x height, in world units
/// times the object's world scale) with a rippling top. Bodies in it are lifted by
/// their submerged area and slowed by drag, so pieces denser than the water sink gently
/// and settle. It steps right after each physics step (PhysicsWorld::afterStep): it
/// tracks which colliders are in the water, splashes and raises contactEvent() for those
/// that came in or went out, and adds the buoyancy and drag that act in the next step.
/// Only colliders on simulated dynamic bodies count; triggers and static walls do not.
class Water2D : public Component {
 public:
  /// Width of the water, world units (the container is 8.4 wide).
  float width = 8.4f;
  /// Depth of the water at rest, world units.
  float height = 4.0f;
  /// Distance between surface columns.
  float columnSpacing = 0.1f;
  /// Pull of each column back to rest, 1/s².
  float tension = 40.0f;
  /// Loss of each column's speed, 1/s.
  float dampening = 2.5f;
  /// Sideways speed of ripples, units/s.
  float spread = 6.0f;
  /// Substeps of the surface per physics step.
  int spreadPasses = 4;
  /// Column speed given per unit of a body's falling speed when it enters.
  float splashStrength = 0.3f;
  /// The strongest push one splash gives a column, units/s.
  float maxSplashSpeed = 2.0f;
  /// Mass per unit area of the water: a piece of density d is lifted by density/d of its weight when under.
  float density = 0.6f;
  /// Linear drag on a body fully under water, 1/s (scaled by the submerged fraction).
  float linearDrag = 3.0f;
  /// Angular drag on a body fully under water, 1/s.
  float angularDrag = 2.0f;

  Water2D();
  ~Water2D() override;

  /// The single contact event of the application's water (true: entered, false: left).
  static Event<Water2D&, Collider2D&, bool>& contactEvent();

  /// The water's rectangle at rest, in world space.
  Rect area() const;
  /// World y of the surface at rest.
  float restLevel() const;
  /// Number of surface columns.
  int ColumnCount() const;
  /// World x of a column.
  float ColumnX(int column) const;
  /// World y of the surface at a column (the rest level for an unknown column).
  float SurfaceHeight(int column) const;
  /// World y of the surface at world x, between columns linearly (ends hold outside).
  float SurfaceHeightAt(float x) const;
  /// The surface as world points, left to right: what a renderer draws.
  std::vector<Vec2> SurfacePoints() const;
  /// The spring columns.
  const Water2DSurface& surface() const { return surface_; }
  /// Pushes the columns within `halfWidth` of world x by `speed` (negative: down).
  void Splash(float x, float halfWidth, float speed);
  /// True while the collider is counted as in the water.
  bool Contains(const Collider2D& collider) const;
  /// Number of colliders in the water.
  int ContainedCount() const { return static_cast<int>(inside_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Inside {
    std::uint64_t serial = 0;
    WeakRef<Collider2D> collider;
  };
  struct Candidate;

  void StepWater(float dt);
  /// Finds who is in the water, splashes for those who came in, lifts and slows the awake.
  void TrackBodies(const Rect& area);
  /// Fills now_ with those of overlaps_ that are in the water, in their order. False (now_
  /// unfinished) when one in the water is not among the first `sure`: those a query of the
  /// water's box is sure to find.
  bool FindCandidates(const Rect& area, std::size_t sure);
  void FitSurface();

  Water2DSurface surface_;
  std::vector<Inside> inside_;  // sorted by collider serial
  // Room kept from step to step, so a step allocates nothing.
  std::vector<Collider2D*> overlaps_;
  std::vector<Candidate> now_;
  std::vector<Inside> next_;
  std::vector<WeakRef<Collider2D>> entered_;
  std::vector<WeakRef<Collider2D>> left_;
  // What the last look at the bodies saw: while the world and the hierarchy hold still and
  // the water stays where it is, the next look would see the same and is left out.
  std::uint64_t trackedMotion_ = 0;
  std::uint64_t trackedHierarchy_ = 0;
  Rect trackedArea_;
  Vec2 trackedGravity_;
  PhysicsWorld* world_ = nullptr;
  ListenerHandle stepHandle_;
  float fittedWidth_ = -1;
  float fittedSpacing_ = -1;
};

}  // namespace mt
