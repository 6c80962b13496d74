#include "physics/PhysicsWorld.h"

#include <algorithm>

#include "core/Log.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorldImpl.h"

namespace mt {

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
  b2AABB box;
  box.lowerBound = ToB2({std::min(min.x, max.x), std::min(min.y, max.y)});
  box.upperBound = ToB2({std::max(min.x, max.x), std::max(min.y, max.y)});
  impl_->world.QueryAABB(&query, box);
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
