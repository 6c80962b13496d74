#include "physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"

namespace mt {
namespace {

// Smallest sizes handed to Box2D: a zero-size shape has no area and breaks the solver.
constexpr float kMinRadius = 0.001f;
constexpr float kMinHalfSize = 0.005f;
// A transform further than this from its body was moved by code.
constexpr float kMovedPosition = 1e-4f;
constexpr float kMovedDegrees = 1e-3f;

bool Finite(const ColliderGeometry& g) {
  auto ok = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  if (!ok(g.center) || !std::isfinite(g.radius) || !ok(g.halfSize)) return false;
  return std::all_of(g.points.begin(), g.points.end(), ok);
}

// True when the shape change can be made in place (same kind, one fixture).
bool InPlace(const ColliderGeometry& from, const ColliderGeometry& to) {
  return from.shape == to.shape && to.shape != ColliderShape::Edge;
}

void ApplyShape(b2Shape& shape, const ColliderGeometry& g) {
  if (g.shape == ColliderShape::Circle) {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p = ToB2(g.center);
    circle.m_radius = std::max(std::abs(g.radius), kMinRadius);
  } else if (g.shape == ColliderShape::Box) {
    auto& box = static_cast<b2PolygonShape&>(shape);
    box.SetAsBox(std::max(std::abs(g.halfSize.x), kMinHalfSize), std::max(std::abs(g.halfSize.y), kMinHalfSize),
                 ToB2(g.center), 0.0f);
  }
}

// The fixture settings of a collider (negative friction, bounciness or density count as 0).
b2FixtureDef FixtureDefOf(Collider2D& collider) {
  b2FixtureDef def;
  def.density = std::max(0.0f, collider.density);
  def.friction = std::max(0.0f, collider.material.friction);
  def.restitution = std::max(0.0f, collider.material.bounciness);
  def.isSensor = collider.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  return def;
}

// Notes what the collider's fixtures are made from now, to see later changes.
void Remember(ColliderState& state, const Collider2D& collider, ColliderGeometry geometry) {
  state.geometry = std::move(geometry);
  state.material = collider.material;
  state.density = collider.density;
  state.isTrigger = collider.isTrigger;
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Moves a body to where its object's transform stands, when code moved the object.
// True when the object had been moved by code and its body was put where it now is.
bool PushTransform(BodyLink& link) {
  const Transform& t = link.object->transform();
  const b2Vec2& bp = link.body->GetPosition();
  const float bodyAngle = link.body->GetAngle();
  // A sleeping body and its object exactly as when last found in the same place: the
  // answer is the same. (An awake one moves its object at each step: not worth a look.)
  const bool asleep = !link.body->IsAwake();
  if (asleep && link.placeSeen.Matches(*link.object) && SameBits(bp.x, link.bodyPositionSeen.x) &&
      SameBits(bp.y, link.bodyPositionSeen.y) && SameBits(bodyAngle, link.bodyAngleSeen)) {
    return false;
  }
  Vec3 p = t.position();
  float degrees = t.rotation();
  float bodyDegrees = bodyAngle * kRadToDeg;
  if (std::abs(p.x - bp.x) <= kMovedPosition && std::abs(p.y - bp.y) <= kMovedPosition &&
      std::abs(degrees - bodyDegrees) <= kMovedDegrees) {
    if (asleep) {
      link.placeSeen.Take(*link.object);
      link.bodyPositionSeen = bp;
      link.bodyAngleSeen = bodyAngle;
    }
    return false;
  }
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(degrees)) {
    Log::Error("Physics: object '" + link.object->name + "' was moved to a non-finite place; the body stays");
    return false;
  }
  link.body->SetTransform(b2Vec2(p.x, p.y), degrees * kDegToRad);
  link.body->SetAwake(true);
  return true;
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl() {
  world.SetContactListener(&recorder);
  world.SetAllowSleeping(true);
}

void PhysicsWorldImpl::RenewIfEmpty() {
  const bool renew = world.GetBodyCount() == 0 && !world.IsLocked() && used_;
  used_ = true;
  if (!renew) return;
  const b2Vec2 gravity = world.GetGravity();
  const bool sleeping = world.GetAllowSleeping();
  world.SetContactListener(nullptr);
  world.~b2World();
  new (&world) b2World(gravity);
  world.SetContactListener(&recorder);
  world.SetAllowSleeping(sleeping);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components outliving the world forget their Box2D objects (the world frees them).
  world.SetContactListener(nullptr);
  for (Rigidbody2D* rigidbody : bodies) {
    rigidbody->link_->body = nullptr;
    rigidbody->link_->world = nullptr;
  }
  for (Collider2D* collider : colliders) {
    ColliderState& state = *collider->state_;
    state.fixtures.clear();
    state.body = nullptr;
    state.ownBody.reset();
    state.world = nullptr;
  }
}

bool PhysicsWorldImpl::RefuseWhileLocked(const char* what) const {
  if (!world.IsLocked()) return false;
  Log::Error(std::string("Physics: ") + what + " is not allowed while the world is stepping; ignored");
  return true;
}

void PhysicsWorldImpl::AddBody(Rigidbody2D& rigidbody) {
  Disturbed();
  bodies.push_back(&rigidbody);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody2D& rigidbody) {
  Disturbed();
  std::erase(bodies, &rigidbody);
}

void PhysicsWorldImpl::AttachCollider(Collider2D& collider) {
  Disturbed();
  ColliderState& state = *collider.state_;
  if (state.body || RefuseWhileLocked("adding a collider")) return;
  state.world = this;
  Rigidbody2D* rigidbody = collider.GetComponent<Rigidbody2D>();
  if (rigidbody && !rigidbody->dying_) {
    rigidbody->EnsureBody();
    state.body = rigidbody->link_.get();
  }
  if (!state.body || !state.body->body) {
    // No body to ride on: the collider stands still on a static body of its own.
    const Transform& t = collider.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(t.position().xy());
    def.angle = t.rotation() * kDegToRad;
    state.ownBody = std::make_unique<BodyLink>();
    state.ownBody->world = this;
    state.ownBody->object = &collider.gameObject();
    RenewIfEmpty();
    state.ownBody->body = world.CreateBody(&def);
    state.body = state.ownBody.get();
  }
  colliders.push_back(&collider);
  BuildFixtures(collider);
}

void PhysicsWorldImpl::DetachCollider(Collider2D& collider, bool flush) {
  Disturbed();
  ColliderState& state = *collider.state_;
  if (!state.body || RefuseWhileLocked("removing a collider")) return;
  DestroyFixtures(collider);
  if (state.ownBody) {
    if (state.ownBody->body) world.DestroyBody(state.ownBody->body);
    state.ownBody.reset();
  }
  state.body = nullptr;
  std::erase(colliders, &collider);
  if (flush) Flush();
}

void PhysicsWorldImpl::DropBody(BodyLink& link) {
  Disturbed();
  if (!link.body || world.IsLocked()) return;
  for (std::size_t i = colliders.size(); i-- > 0;) {
    ColliderState& state = *colliders[i]->state_;
    if (state.body == &link) DetachCollider(*colliders[i], false);
  }
  world.DestroyBody(link.body);
  link.body = nullptr;
  if (link.rigidbody) RemoveBody(*link.rigidbody);
}

void PhysicsWorldImpl::ReattachColliders(GameObject& object) {
  Disturbed();
  // The object gained or lost its body: its colliders move to the right one.
  std::vector<WeakRef<Collider2D>> moving;
  for (Collider2D* collider : object.GetComponents<Collider2D>()) {
    if (collider->state_->body) moving.emplace_back(collider);
  }
  for (auto& ref : moving) {
    if (Collider2D* collider = ref.get()) DetachCollider(*collider);
  }
  for (auto& ref : moving) {
    Collider2D* collider = ref.get();
    if (collider && collider->isActiveAndEnabled()) AttachCollider(*collider);
  }
}

void PhysicsWorldImpl::BuildFixtures(Collider2D& collider) {
  ColliderState& state = *collider.state_;
  Remember(state, collider, collider.Geometry());
  if (!Finite(state.geometry)) {
    Log::Error("Physics: collider on '" + collider.gameObject().name + "' has a non-finite size or place; it has no shape");
    return;
  }
  b2FixtureDef def = FixtureDefOf(collider);
  b2Body* body = state.body->body;
  const ColliderGeometry& g = state.geometry;
  if (g.shape == ColliderShape::Circle) {
    b2CircleShape circle;
    ApplyShape(circle, g);
    def.shape = &circle;
    state.fixtures.push_back(body->CreateFixture(&def));
  } else if (g.shape == ColliderShape::Box) {
    b2PolygonShape box;
    ApplyShape(box, g);
    def.shape = &box;
    state.fixtures.push_back(body->CreateFixture(&def));
  } else {
    // Near-duplicate points would make zero-length segments.
    std::vector<b2Vec2> p;
    for (Vec2 point : g.points) {
      if (p.empty() || b2DistanceSquared(p.back(), ToB2(point)) >= b2_linearSlop * b2_linearSlop) p.push_back(ToB2(point));
    }
    if (p.size() < 2) {
      Log::Warning("Physics: edge collider on '" + collider.gameObject().name + "' needs at least two distinct points");
    }
    // Each segment is a pair of one-sided edges facing both ways, with their neighbours as
    // ghost vertices: bodies slide across the joints of a chain without catching on them.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      b2Vec2 v1 = p[i];
      b2Vec2 v2 = p[i + 1];
      b2Vec2 v0 = i > 0 ? p[i - 1] : v1 - (v2 - v1);
      b2Vec2 v3 = i + 2 < p.size() ? p[i + 2] : v2 + (v2 - v1);
      for (int side = 0; side < 2; ++side) {
        b2EdgeShape edge;
        if (side == 0) edge.SetOneSided(v0, v1, v2, v3); else edge.SetOneSided(v3, v2, v1, v0);
        def.shape = &edge;
        state.fixtures.push_back(body->CreateFixture(&def));
      }
    }
  }
}

void PhysicsWorldImpl::DestroyFixtures(Collider2D& collider) {
  ColliderState& state = *collider.state_;
  if (state.body && state.body->body) {
    for (b2Fixture* fixture : state.fixtures) state.body->body->DestroyFixture(fixture);
  }
  state.fixtures.clear();
}

void PhysicsWorldImpl::RefreshCollider(Collider2D& collider) {
  ColliderState& state = *collider.state_;
  const bool sameSettings = collider.material == state.material && collider.density == state.density &&
                            collider.isTrigger == state.isTrigger;
  if (sameSettings && collider.HasGeometry(state.geometry)) return;
  ColliderGeometry geometry = collider.Geometry();
  bool sameShape = geometry == state.geometry;
  Disturbed();
  Stirred(*state.body);
  b2Body* body = state.body->body;
  bool inPlace = collider.isTrigger == state.isTrigger && state.fixtures.size() == 1 &&
                 (sameShape || (InPlace(state.geometry, geometry) && Finite(geometry)));
  if (!inPlace) {
    // Kind of shape or trigger flag changed: rebuild (ongoing overlaps end and begin anew).
    DestroyFixtures(collider);
    BuildFixtures(collider);
    body->SetAwake(true);
    Flush();
    return;
  }
  // Same kind of shape: resize in place so that ongoing contacts carry on.
  b2Fixture* fixture = state.fixtures.front();
  ApplyShape(*fixture->GetShape(), geometry);
  const b2FixtureDef def = FixtureDefOf(collider);
  fixture->SetFriction(def.friction);
  fixture->SetRestitution(def.restitution);
  fixture->SetDensity(def.density);
  Remember(state, collider, std::move(geometry));
  body->ResetMassData();
  // Re-synchronising the transform refreshes the shape's bounds in the broad phase.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  body->SetAwake(true);
}

bool PhysicsWorldImpl::SyncIn() {
  bool awake = false;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyLink& link = *bodies[i]->link_;
    if (!link.body) continue;
    if (PushTransform(link)) {
      Disturbed();
      Stirred(link);  // a static body moved by code does not wake
    }
    if (link.body->IsAwake()) Stirred(link);  // it may move in this step
    awake = awake || (link.body->IsEnabled() && link.body->IsAwake() && link.body->GetType() != b2_staticBody);
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D& collider = *colliders[i];
    ColliderState& state = *collider.state_;
    if (state.ownBody && state.ownBody->body && PushTransform(*state.ownBody)) {
      Disturbed();
      Stirred(*state.ownBody);
    }
    if (state.body && state.body->body) RefreshCollider(collider);
  }
  return awake;
}

bool PhysicsWorldImpl::SyncOut() {
  bool awake = false;
  for (Rigidbody2D* rigidbody : bodies) {
    BodyLink& link = *rigidbody->link_;
    b2Body* body = link.body;
    if (!body || !body->IsEnabled() || !body->IsAwake() || body->GetType() == b2_staticBody) continue;
    awake = true;
    link.lastActiveStep = steps;
    Transform& t = link.object->transform();
    Vec3 current = t.position();
    b2Vec2 p = body->GetPosition();
    t.SetPosition(Vec3(p.x, p.y, current.z));
    t.SetRotation(body->GetAngle() * kRadToDeg);
  }
  return awake;
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // 1. Objects moved by code, and colliders resized or changed, reach Box2D.
  const bool awakeBefore = SyncIn();
  Flush();
  // 2. Box2D steps; contacts are only recorded meanwhile.
  ++steps;  // counted first, so contacts begun in this step carry its number
  world.Step(dt, velocityIterations, positionIterations);
  // 3. Objects follow their bodies. A step in which no body was awake moved nothing (a
  // body woken meanwhile is still awake after it: it cannot fall asleep in one step).
  const bool awakeAfter = SyncOut();
  if (awakeBefore || awakeAfter) Disturbed();
  // 4. Listeners (the water) see the new places.
  afterStep.Invoke(dt);
  // 5. Callbacks: enters and exits in the order they happened, then stays.
  Flush();
  DispatchStays();
}

}  // namespace mt
