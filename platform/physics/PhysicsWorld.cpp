#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorldImpl.h"
#include "physics/Rigidbody2D.h"

namespace mt {
namespace {

// The box a query of [min, max] asks Box2D about.
b2AABB QueryBox(Vec2 min, Vec2 max) {
  b2AABB box;
  box.lowerBound = ToB2({std::min(min.x, max.x), std::min(min.y, max.y)});
  box.upperBound = ToB2({std::max(min.x, max.x), std::max(min.y, max.y)});
  return box;
}

// Coordinates within this keep the broad phase's widened boxes finite.
constexpr float kFar = 1e37f;

// True when a query of `box` is sure to find the fixture: the box of one of its shapes' last
// move overlaps it. The broad phase keeps that box widened (by a margin and the move: finite,
// for one this near), and a query finds every shape whose widened box overlaps the box asked
// about, edges included.
bool SurelyFound(const b2Fixture& fixture, const b2AABB& box) {
  const b2Shape::Type type = fixture.GetType();
  const bool single = type == b2Shape::e_circle || type == b2Shape::e_polygon;
  const int children = single ? 1 : fixture.GetShape()->GetChildCount();
  for (int child = 0; child < children; ++child) {
    const b2AABB& moved = fixture.GetAABB(child);
    if (std::abs(moved.lowerBound.x) <= kFar && std::abs(moved.lowerBound.y) <= kFar &&
        std::abs(moved.upperBound.x) <= kFar && std::abs(moved.upperBound.y) <= kFar &&
        moved.lowerBound.x <= box.upperBound.x && moved.lowerBound.y <= box.upperBound.y &&
        moved.upperBound.x >= box.lowerBound.x && moved.upperBound.y >= box.lowerBound.y) {
      return true;
    }
  }
  return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Error("PhysicsWorld: gravity must be finite; kept the old value");
    return;
  }
  impl_->world.SetGravity(ToB2(gravity));
  // Sleeping bodies would not notice the change.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  if (velocityIterations < 1 || positionIterations < 1) {
    Log::Error("PhysicsWorld: solver iterations must be at least 1; kept the old values");
    return;
  }
  impl_->velocityIterations = velocityIterations;
  impl_->positionIterations = positionIterations;
}

int PhysicsWorld::velocityIterations() const { return impl_->velocityIterations; }

int PhysicsWorld::positionIterations() const { return impl_->positionIterations; }

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

Event<float>& PhysicsWorld::afterStep() { return impl_->afterStep; }

std::vector<Collider2D*> PhysicsWorld::OverlapArea(Vec2 min, Vec2 max) const {
  std::vector<Collider2D*> found;
  OverlapArea(min, max, found);
  return found;
}

void PhysicsWorld::OverlapArea(Vec2 min, Vec2 max, std::vector<Collider2D*>& found) const {
  struct Query : b2QueryCallback {
    std::uint64_t stamp = 0;
    std::vector<Collider2D*>* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
      // A collider made of several fixtures is reported once.
      if (collider && collider->state_->queryStamp != stamp) {
        collider->state_->queryStamp = stamp;
        found->push_back(collider);
      }
      return true;
    }
  };
  found.clear();
  Query query;
  query.stamp = ++impl_->queryStamp;
  query.found = &found;
  impl_->world.QueryAABB(&query, QueryBox(min, max));
}

std::size_t PhysicsWorld::BodyColliders(Vec2 min, Vec2 max, std::vector<Collider2D*>& found) const {
  found.clear();
  std::size_t sure = 0;
  const std::uint64_t stamp = ++impl_->queryStamp;
  const b2AABB box = QueryBox(min, max);
  // Every body of a Rigidbody2D is in the list; the broad phase holds the shapes of the
  // enabled ones, and only theirs.
  for (const Rigidbody2D* rigidbody : impl_->bodies) {
    b2Body* body = rigidbody->link_->body;
    if (!body || !body->IsEnabled()) continue;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
      if (!collider) continue;
      ColliderState& state = *collider->state_;
      if (state.fixtures.size() == 1) {
        found.push_back(collider);
        if (SurelyFound(*fixture, box)) std::swap(found[sure++], found.back());
      } else if (state.queryStamp != stamp) {
        // A collider made of several fixtures is listed once, as in a query (and never sure).
        state.queryStamp = stamp;
        found.push_back(collider);
      }
    }
  }
  return sure;
}

std::uint64_t PhysicsWorld::motionVersion() const { return impl_->motionVersion; }

int PhysicsWorld::simulatedBodyCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) n += b->IsEnabled() ? 1 : 0;
  return n;
}

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    n += (b->IsEnabled() && b->IsAwake() && b->GetType() != b2_staticBody) ? 1 : 0;
  }
  return n;
}

std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const { return impl_->IsTouching(a, b); }

}  // namespace mt
