/*
 * Enabling a collider attaches it to the physics world, and disabling it detaches it. The world
 * and the collider share its ColliderState, whose body and fixtures the queries read. No fixtures
 * means it is not in the world.
 */
#include "physics/Collider2D.h"

#include <algorithm>
#include <atomic>

#include "core/Application.h"
#include "core/GameObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/PhysicsWorldImpl.h"
#include "physics/Rigidbody2D.h"

namespace mt {
namespace {
// Atomic, so colliders constructed concurrently still get distinct serials.
std::atomic<std::uint64_t> nextSerial{1};
}

Collider2D::Collider2D() : state_(std::make_unique<ColliderState>()), serial_(nextSerial++) {}

Collider2D::~Collider2D() {
  // Normally OnDisable has taken the shape out; this only guards odd teardown orders.
  if (state_->body && state_->world) state_->world->DetachCollider(*this, false);
}

void Collider2D::OnEnable() { Application::Current().Get<PhysicsWorld>().impl().AttachCollider(*this); }

void Collider2D::OnDisable() {
  if (state_->world) state_->world->DetachCollider(*this);
}

void Collider2D::OnDestroy() {}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // A link whose b2Body is null counts as no rigidbody.
  return state_->body && state_->body->body ? state_->body->rigidbody : nullptr;
}

bool Collider2D::IsInWorld() const { return !state_->fixtures.empty(); }

Rect Collider2D::bounds() const {
  if (state_->fixtures.empty()) {
    Vec2 p = transform().position().xy();
    return {p.x, p.y, 0, 0};
  }
  // The broad phase keeps fattened boxes; the tight box comes from the shapes.
  b2AABB tight;
  bool first = true;
  for (b2Fixture* fixture : state_->fixtures) {
    b2AABB one;
    fixture->GetShape()->ComputeAABB(&one, fixture->GetBody()->GetTransform(), 0);
    // A default b2AABB has unset corners, so the first box is copied, not combined.
    if (first) tight = one; else tight.Combine(one);
    first = false;
  }
  // Corners (1, 2) and (4, 6) give {1, 2, 3, 4}.
  return {tight.lowerBound.x, tight.lowerBound.y, tight.upperBound.x - tight.lowerBound.x,
          tight.upperBound.y - tight.lowerBound.y};
}

bool Collider2D::CompareTag(std::string_view tag) const { return gameObject().tag == tag; }

}  // namespace mt
