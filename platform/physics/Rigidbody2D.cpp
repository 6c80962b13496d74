/*
 * Ties an object's component to a Box2D body: the lifecycle hooks make, switch and destroy the
 * body, and the accessors convert between the engine's units and Box2D's. Settings are kept in
 * fields so that a body made later starts with them, while velocity and place are read from the
 * body once it exists. The link is shared with the physics world, which reads it at each step and
 * clears its pointers if the world is destroyed first. Making or destroying the body also moves
 * the object's colliders between it and static bodies of their own.
 */
#include "physics/Rigidbody2D.h"

#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/PhysicsWorldImpl.h"

namespace mt {
namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Rigidbody2D::Rigidbody2D() : link_(std::make_unique<BodyLink>()) {}

Rigidbody2D::~Rigidbody2D() {
  // Normally OnDestroy has removed the body; this only guards odd teardown orders.
  if (link_->body && link_->world) link_->world->DropBody(*link_);
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
  // EnsureBody returns early when the body already exists, so the enabled state has to be
  // refreshed separately.
  EnsureBody();
  RefreshEnabled();
}

void Rigidbody2D::OnDisable() { RefreshEnabled(); }

void Rigidbody2D::OnDestroy() {
  // Set before the body goes: AttachCollider then gives the remaining colliders static bodies, and
  // EnsureBody cannot make a new body for them.
  dying_ = true;
  DestroyBody();
}

void Rigidbody2D::EnsureBody() {
  if (link_->body || dying_) return;
  PhysicsWorldImpl& world = Application::Current().Get<PhysicsWorld>().impl();
  if (world.RefuseWhileLocked("making a body")) return;
  const Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = mt::ToB2(t.position().xy());
  def.angle = t.rotation() * kDegToRad;
  def.linearVelocity = mt::ToB2(pendingVelocity_);
  // Angles are degrees here and radians in Box2D: 90 degrees per second becomes about 1.571.
  def.angularVelocity = pendingAngularVelocity_ * kDegToRad;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.enabled = false;  // RefreshEnabled switches it on when it should take part
  link_->world = &world;
  link_->object = &gameObject();
  link_->rigidbody = this;
  world.RenewIfEmpty();
  // The link must hold the body before the colliders are reattached: AttachCollider calls
  // EnsureBody again, which returns at once because the body is set.
  link_->body = world.world.CreateBody(&def);
  world.AddBody(*this);
  // Colliders already on the object move from their static bodies onto this one.
  world.ReattachColliders(gameObject());
  // Reattaching may run callbacks that destroy the body; RefreshEnabled does nothing in that case.
  RefreshEnabled();
}

void Rigidbody2D::DestroyBody() {
  PhysicsWorldImpl* world = link_->world;
  if (!link_->body || !world || world->RefuseWhileLocked("destroying a body")) return;
  // Colliders leave first (their overlaps end), then the body goes.
  for (Collider2D* collider : gameObject().GetComponents<Collider2D>()) {
    // Detaching clears the collider's body pointer, by which the last loop finds the colliders
    // left without one. It also flushes callbacks.
    if (collider->state_->body == link_.get()) world->DetachCollider(*collider);
  }
  if (!link_->body) return;  // a callback of the detaching destroyed it already
  world->world.DestroyBody(link_->body);
  link_->body = nullptr;
  world->RemoveBody(*this);
  // Callbacks run only after the link is cleared and the body unregistered, so they find this
  // component without a body.
  world->Flush();
  // Colliders still switched on (the body alone was removed) stay in the world as static ones.
  for (Collider2D* collider : gameObject().GetComponents<Collider2D>()) {
    if (collider->isActiveAndEnabled() && !collider->state_->body) world->AttachCollider(*collider);
  }
}

void Rigidbody2D::RefreshEnabled() {
  b2Body* body = link_->body;
  if (!body) return;
  bool wanted = simulated_ && isActiveAndEnabled();
  if (body->IsEnabled() == wanted || link_->world->RefuseWhileLocked("switching a body")) return;
  link_->world->Disturbed();
  // Marks the body active for the coming step, so its pairs' stays are heard again.
  link_->world->Stirred(*link_);
  if (wanted) {
    // It starts from wherever code put the object meanwhile.
    const Transform& t = transform();
    // Placed before enabling, because Box2D enters the fixtures into the broad phase at the body's
    // current transform.
    body->SetTransform(mt::ToB2(t.position().xy()), t.rotation() * kDegToRad);
    body->SetEnabled(true);
    body->SetAwake(true);
  } else {
    // Box2D ends the body's contacts here; the recorded exits go out at once.
    body->SetEnabled(false);
    link_->world->Flush();
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (link_->world) {
    link_->world->Disturbed();
    link_->world->Stirred(*link_);
  }
  if (link_->body && !link_->world->RefuseWhileLocked("changing a body type")) {
    link_->body->SetType(ToB2(type));
    // Box2D drops the body's contacts when its type changes; the exits recorded then are
    // dispatched here.
    link_->world->Flush();
  }
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  if (link_->world) link_->world->Disturbed();
  RefreshEnabled();
}

Vec2 Rigidbody2D::velocity() const {
  // The pending value is the last one set, not a copy of the body's current speed.
  return link_->body ? FromB2(link_->body->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!Finite(velocity)) {
    Log::Error("Rigidbody2D on '" + gameObject().name + "': velocity must be finite; ignored");
    return;
  }
  pendingVelocity_ = velocity;
  if (link_->body) link_->body->SetLinearVelocity(mt::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return link_->body ? link_->body->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error("Rigidbody2D on '" + gameObject().name + "': angular velocity must be finite; ignored");
    return;
  }
  // Returns before storing, so a spin set while frozen does not appear when rotation is allowed
  // again.
  if (freezeRotation_) return;  // a body that cannot turn does not spin either
  pendingAngularVelocity_ = degreesPerSecond;
  if (link_->body) link_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (link_->body) {
    link_->body->SetGravityScale(scale);
    // Box2D does not wake a body for a new gravity scale; a sleeping one would stay where it is.
    link_->body->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDrag(float drag) {
  // Negative drag counts as 0: -2 gives 0, 0.5 stays 0.5. NaN gives 0 too, because std::max
  // returns its first argument when the comparison fails; swapping the arguments would let NaN
  // through.
  linearDrag_ = std::max(0.0f, drag);
  if (link_->body) link_->body->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (link_->body) link_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (freeze) pendingAngularVelocity_ = 0;
  if (link_->body) link_->body->SetFixedRotation(freeze);
}

float Rigidbody2D::mass() const { return link_->body ? link_->body->GetMass() : 0.0f; }

float Rigidbody2D::inertia() const { return link_->body ? link_->body->GetInertia() : 0.0f; }

Vec2 Rigidbody2D::position() const {
  // After code moves the object, this still gives the body's old place until SyncIn pushes the
  // transform.
  return link_->body ? FromB2(link_->body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return link_->body ? link_->body->GetAngle() * kRadToDeg : transform().rotation();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return link_->body ? FromB2(link_->body->GetWorldCenter()) : position();
}

void Rigidbody2D::AddForce(Vec2 force) {
  // Without a body the force is dropped, not kept for later as a velocity is.
  if (link_->body && Finite(force)) link_->body->ApplyForceToCenter(mt::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
  if (link_->body && Finite(force) && Finite(worldPoint)) {
    // Off-centre forces also turn the body: (0, 10) applied 2 units right of the centre of mass
    // adds a torque of 20.
    link_->body->ApplyForce(mt::ToB2(force), mt::ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque) {
  if (link_->body && std::isfinite(torque)) link_->body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return link_->body && link_->body->IsEnabled() && link_->body->IsAwake(); }

Rigidbody2D::Motion Rigidbody2D::motion() const {
  // The order must match Motion's fields; swapped floats would still compile.
  return {velocity(), angularVelocity(), mass(), inertia(), IsAwake()};
}

void Rigidbody2D::AddForces(Vec2 forceAtPoint, Vec2 point, Vec2 force, float torque) {
  // Each part is checked on its own: a non-finite point drops only the first force.
  AddForceAtPosition(forceAtPoint, point);
  AddForce(force);
  AddTorque(torque);
}

void Rigidbody2D::WakeUp() {
  if (link_->body) link_->body->SetAwake(true);
}

}  // namespace mt
