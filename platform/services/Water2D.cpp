#include "services/Water2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Mathf.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "services/WaterSystem.h"

namespace mt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The part of a shape below the water line: its area and where that area's centre is.
struct Submerged {
  float area = 0;
  float totalArea = 0;
  Vec2 centroid;
};

Submerged CircleBelow(Vec2 center, float radius, float level) {
  Submerged s;
  s.totalArea = kPi * radius * radius;
  s.centroid = center;  // lift through the centre: no turning for a circle
  float d = level - center.y;
  if (d >= radius) {
    s.area = s.totalArea;
  } else if (d > -radius) {
    // Whole circle minus the cap above the line at distance d from the centre.
    float cap = radius * radius * Mathf::Acos(d / radius) - d * std::sqrt(radius * radius - d * d);
    s.area = s.totalArea - cap;
  }
  return s;
}

Submerged PolygonBelow(const std::array<Vec2, 4>& corners, float level) {
  // Clip the polygon to y <= level, then the shoelace area and centroid.
  std::array<Vec2, 8> clipped;
  std::size_t n = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    Vec2 p = corners[i];
    Vec2 q = corners[(i + 1) % corners.size()];
    bool pIn = p.y <= level;
    bool qIn = q.y <= level;
    if (pIn) clipped[n++] = p;
    if (pIn != qIn) {
      float t = (level - p.y) / (q.y - p.y);
      clipped[n++] = Vec2::Lerp(p, q, t);
    }
  }
  auto shoelace = [](const Vec2* pts, std::size_t count, Vec2* centroid) {
    float twiceArea = 0;
    Vec2 c;
    for (std::size_t i = 0; i < count; ++i) {
      Vec2 a = pts[i];
      Vec2 b = pts[(i + 1) % count];
      float cross = a.x * b.y - b.x * a.y;
      twiceArea += cross;
      c += (a + b) * cross;
    }
    if (centroid && std::abs(twiceArea) > 1e-12f) *centroid = c / (3.0f * twiceArea);
    return std::abs(twiceArea) * 0.5f;
  };
  Submerged s;
  s.totalArea = shoelace(corners.data(), corners.size(), &s.centroid);
  if (n >= 3) s.area = shoelace(clipped.data(), n, &s.centroid);
  return s;
}

// Where column `column` of `n` stands across the water's rectangle.
float ColumnXIn(const Rect& area, int column, int n) {
  if (n < 2) return area.center().x;
  return area.xMin() + area.width * static_cast<float>(column) / static_cast<float>(n - 1);
}

}  // namespace

// A collider seen in the water this step.
struct Water2D::Candidate {
  Collider2D* collider = nullptr;
  Rigidbody2D* body = nullptr;
  std::uint64_t serial = 0;
  Submerged submerged;
  Vec2 center;
  float halfWidth = 0;
};

Water2D::Water2D() = default;

Water2D::~Water2D() = default;

Event<Water2D&, Collider2D&, bool>& Water2D::contactEvent() {
  return Application::Current().Get<WaterSystem>().contactEvent();
}

void Water2D::OnEnable() {
  world_ = &Application::Current().Get<PhysicsWorld>();
  stepHandle_ = world_->afterStep().AddListener([this](float dt) { StepWater(dt); });
  FitSurface();
}

void Water2D::OnDisable() {
  // The world may already be gone when the application is being torn down.
  if (world_ && Application::HasCurrent() && Application::Current().Find<PhysicsWorld>() == world_) {
    world_->afterStep().RemoveListener(stepHandle_);
  }
  world_ = nullptr;
  stepHandle_ = {};
  inside_.clear();
  trackedMotion_ = 0;  // the next step looks afresh
}

Rect Water2D::area() const {
  Vec3 p = transform().position();
  Vec3 scale = transform().lossyScale();
  float w = std::abs(width * scale.x);
  float h = std::abs(height * scale.y);
  return {p.x - w / 2, p.y - h / 2, w, h};
}

float Water2D::restLevel() const { return area().yMax(); }

int Water2D::ColumnCount() const { return surface_.columnCount(); }

float Water2D::ColumnX(int column) const { return ColumnXIn(area(), column, surface_.columnCount()); }

float Water2D::SurfaceHeight(int column) const { return restLevel() + surface_.Height(column); }

float Water2D::SurfaceHeightAt(float x) const {
  Rect a = area();
  int n = surface_.columnCount();
  if (n < 2 || a.width <= 0 || !std::isfinite(x)) return a.yMax();
  float u = std::clamp((x - a.xMin()) / a.width, 0.0f, 1.0f) * static_cast<float>(n - 1);
  int i = std::min(static_cast<int>(u), n - 2);
  float t = u - static_cast<float>(i);
  return a.yMax() + surface_.Height(i) * (1 - t) + surface_.Height(i + 1) * t;
}

std::vector<Vec2> Water2D::SurfacePoints() const {
  // The rectangle once for all columns (it walks the transform hierarchy).
  const Rect a = area();
  const int n = surface_.columnCount();
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points.push_back({ColumnXIn(a, i, n), a.yMax() + surface_.Height(i)});
  return points;
}

void Water2D::Splash(float x, float halfWidth, float speed) {
  Rect a = area();
  int n = surface_.columnCount();
  if (n < 2 || a.width <= 0) return;
  float pushed = std::clamp(speed, -maxSplashSpeed, maxSplashSpeed);
  for (int i = 0; i < n; ++i) {
    if (std::abs(ColumnXIn(a, i, n) - x) <= halfWidth) surface_.Push(i, pushed);
  }
}

bool Water2D::Contains(const Collider2D& collider) const {
  auto it = std::lower_bound(inside_.begin(), inside_.end(), collider.serial(),
                             [](const Inside& e, std::uint64_t s) { return e.serial < s; });
  return it != inside_.end() && it->serial == collider.serial() && it->collider.Is(&collider);
}

void Water2D::FitSurface() {
  if (width == fittedWidth_ && columnSpacing == fittedSpacing_) return;
  fittedWidth_ = width;
  fittedSpacing_ = columnSpacing;
  float w = area().width;
  if (!(columnSpacing > 0) || !std::isfinite(w)) {
    Log::Warning("Water2D on '" + gameObject().name + "': column spacing must be positive; using 0.1");
  }
  float spacing = columnSpacing > 0 ? columnSpacing : 0.1f;
  int columns = std::isfinite(w) ? std::clamp(static_cast<int>(std::lround(w / spacing)) + 1, 2, 4096) : 2;
  surface_.Resize(columns, w / static_cast<float>(columns - 1));
}

void Water2D::StepWater(float dt) {
  FitSurface();
  const Rect a = area();

  // 1-3. The bodies, unless nothing can have changed since the last look: no body awake or
  // moved, nothing added, switched or removed, the water where it was. Then the same
  // colliders are in it, none came or went, and none is awake to be lifted.
  const std::uint64_t motion = world_->motionVersion();
  const std::uint64_t hierarchy = Application::Current().lifecycle().hierarchyVersion();
  const Vec2 gravity = world_->gravity();
  const bool still = motion == trackedMotion_ && hierarchy == trackedHierarchy_ && a == trackedArea_ &&
                     gravity == trackedGravity_;
  entered_.clear();
  left_.clear();
  if (!still) {
    TrackBodies(a);
    trackedMotion_ = world_->motionVersion();
    trackedHierarchy_ = Application::Current().lifecycle().hierarchyVersion();
    trackedArea_ = a;
    trackedGravity_ = gravity;
  }

  // 4. The surface.
  surface_.Step(dt, tension, dampening, spread, spreadPasses);

  // 5. Tell the listeners (they may switch anything off, this water included).
  if (entered_.empty() && left_.empty()) return;
  const std::vector<WeakRef<Collider2D>> entered = std::move(entered_);
  const std::vector<WeakRef<Collider2D>> left = std::move(left_);
  WeakRef<Water2D> self(this);
  auto& event = contactEvent();
  for (auto& ref : entered) {
    if (!self) return;
    if (Collider2D* collider = ref.get()) event.Invoke(*this, *collider, true);
  }
  for (auto& ref : left) {
    if (!self) return;
    if (Collider2D* collider = ref.get()) event.Invoke(*this, *collider, false);
  }
}

void Water2D::TrackBodies(const Rect& a) {
  const Vec2 lift = world_->gravity() * -density;

  // 1. Which colliders are in the water now (simulated dynamic bodies only). They are looked
  // for among the colliders on bodies, which costs less than a query of the water's box and
  // finds the same: unless one in the water might be missing from that query's answer, when
  // the query is asked after all.
  const std::size_t sure = world_->BodyColliders(a.min(), a.max(), overlaps_);
  if (!FindCandidates(a, sure)) {
    world_->OverlapArea(a.min(), a.max(), overlaps_);
    FindCandidates(a, overlaps_.size());
  }
  const auto bySerial = [](const Candidate& l, const Candidate& r) { return l.serial < r.serial; };
  if (!std::is_sorted(now_.begin(), now_.end(), bySerial)) std::sort(now_.begin(), now_.end(), bySerial);

  // 2. Compare with the last step: who came in, who went out (mostly nobody).
  bool same = now_.size() == inside_.size();
  for (std::size_t i = 0; same && i < now_.size(); ++i) {
    same = inside_[i].serial == now_[i].serial && inside_[i].collider.Is(now_[i].collider);
  }
  if (!same) {
    next_.clear();
    std::size_t j = 0;
    // Entries carry over by move: a body that stays in costs no new reference.
    for (const Candidate& c : now_) {
      const std::uint64_t serial = c.serial;
      while (j < inside_.size() && inside_[j].serial < serial) left_.push_back(std::move(inside_[j++].collider));
      if (j < inside_.size() && inside_[j].serial == serial) {
        Inside& before = inside_[j++];
        if (before.collider.Is(c.collider)) {
          next_.push_back(std::move(before));
          continue;
        }
      }
      entered_.emplace_back(c.collider);
      Splash(c.center.x, c.halfWidth, c.body->velocity().y * splashStrength);
      next_.push_back({serial, WeakRef<Collider2D>(c.collider)});
    }
    while (j < inside_.size()) left_.push_back(std::move(inside_[j++].collider));
    inside_.swap(next_);
  }

  // 3. Buoyancy and drag for the next step (sleeping bodies rest and are left alone).
  for (const Candidate& c : now_) {
    if (c.submerged.area <= 0) continue;
    // Adding forces changes none of what is read here.
    const Rigidbody2D::Motion m = c.body->motion();
    if (!m.awake) continue;
    float fraction = c.submerged.totalArea > 0 ? std::min(1.0f, c.submerged.area / c.submerged.totalArea) : 0.0f;
    Vec2 buoyancy = lift * (c.submerged.area * c.body->gravityScale());
    c.body->AddForces(buoyancy, c.submerged.centroid, m.velocity * (-linearDrag * fraction * m.mass),
                      -angularDrag * fraction * m.inertia * m.angularVelocity * (kPi / 180.0f));
  }
}

bool Water2D::FindCandidates(const Rect& a, std::size_t sure) {
  const float level = a.yMax();
  now_.clear();
  for (std::size_t i = 0; i < overlaps_.size(); ++i) {
    Collider2D* collider = overlaps_[i];
    Rigidbody2D* body = collider->attachedRigidbody();
    if (collider->isTrigger || !body || body->bodyType() != RigidbodyType2D::Dynamic || !body->simulated() ||
        !body->isActiveAndEnabled()) {
      continue;
    }
    // Filled in place: a candidate that turns out not to be in the water is taken back.
    Candidate& c = now_.emplace_back();
    c.collider = collider;
    c.body = body;
    c.serial = collider->serial();
    float bottom = 0, top = 0, left = 0, right = 0;
    // Nearly every body in the water is a plain circle: its exact type answers without a cast.
    auto* circle = typeid(*collider) == typeid(CircleCollider2D) ? static_cast<CircleCollider2D*>(collider)
                                                                 : dynamic_cast<CircleCollider2D*>(collider);
    if (circle) {
      float r = circle->worldRadius();
      c.center = circle->worldCenter();
      c.halfWidth = r;
      bottom = c.center.y - r, top = c.center.y + r, left = c.center.x - r, right = c.center.x + r;
      c.submerged = CircleBelow(c.center, r, level);
    } else if (auto* box = dynamic_cast<BoxCollider2D*>(collider)) {
      std::array<Vec2, 4> corners = box->WorldCorners();
      Rect b = collider->bounds();
      c.center = b.center();
      c.halfWidth = b.width / 2;
      bottom = b.yMin(), top = b.yMax(), left = b.xMin(), right = b.xMax();
      c.submerged = PolygonBelow(corners, level);
    } else {
      now_.pop_back();
      continue;
    }
    if (!(bottom < level && top > a.yMin() && right > a.xMin() && left < a.xMax())) {
      now_.pop_back();
      continue;
    }
    // In the water: a query of the water's box must have found it too.
    if (i >= sure) return false;
  }
  return true;
}

}  // namespace mt
