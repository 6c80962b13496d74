#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"
#include "physics/PhysicsWorldImpl.h"

namespace mt {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
  return (a.serial() << 32) ^ (b.serial() & 0xffffffffu);
}

// Calls `call` on each component of the object that should hear it. Exits also reach
// components of an object that is just being switched off or destroyed.
template <class Call>
void Send(Collider2D& receiver, bool evenIfInactive, Call call) {
  WeakRef<GameObject> object(&receiver.gameObject());
  for (std::size_t i = 0; object && i < object->components().size(); ++i) {
    Component* component = object->components()[i].get();
    bool listening = evenIfInactive ? component->enabled() : component->isActiveAndEnabled();
    if (listening) call(*component);
  }
}

// Send for a stay, every physics step for every pair, so without the cost of a WeakRef:
// objects and components are deleted only between the frame's phases, never by a physics
// callback, and should one be deleted meanwhile all the same (a callback tearing things
// down at once), the rest of the object is not told. The components that do nothing in
// the step are passed by.
template <class Call>
void SendStay(Collider2D& receiver, Component::IdleStep step, Call call) {
  const Lifecycle& lifecycle = Application::Current().lifecycle();
  const std::uint64_t deletions = lifecycle.deletions();
  const GameObject& object = receiver.gameObject();
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (component->isActiveAndEnabled() && !component->IsIdleIn(step)) call(*component);
    if (lifecycle.deletions() != deletions) return;
  }
}

bool SameSide(const SettledSide& x, const SettledSide& y) {
  return x.body == y.body && x.listener == y.listener && x.state == y.state && x.ignoresMotion == y.ignoresMotion;
}

}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) { world_->OnBegin(contact); }

void ContactRecorder::EndContact(b2Contact* contact) { world_->OnEnd(contact); }

void PhysicsWorldImpl::OnBegin(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  bool swapped = b->serial() < a->serial();
  if (swapped) std::swap(a, b);
  PairRecord& pair = pairs[PairKey(*a, *b)];
  if (pair.touching++ > 0) return;  // another fixture of the same two colliders already touches
  pair.a = a;
  pair.b = b;
  pair.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  pair.enteredStep = steps;
  PhysicsEvent event;
  event.a = a;
  event.b = b;
  if (pair.sensor) {
    event.kind = PhysicsEvent::Kind::TriggerEnter;
    triggerPairs.push_back({PairKey(*a, *b), &pair});
  } else {
    // Where and how hard they meet, taken before the solver resolves the impact.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    int count = std::max(1, contact->GetManifold()->pointCount);
    b2Vec2 point = manifold.points[0];
    if (count == 2) point = 0.5f * (manifold.points[0] + manifold.points[1]);
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    b2Vec2 relative = bodyB->GetLinearVelocityFromWorldPoint(point) - bodyA->GetLinearVelocityFromWorldPoint(point);
    event.kind = PhysicsEvent::Kind::CollisionEnter;
    event.point = FromB2(point);
    event.normal = swapped ? -FromB2(manifold.normal) : FromB2(manifold.normal);
    event.relativeVelocity = swapped ? -FromB2(relative) : FromB2(relative);
    pair.point = event.point;
    pair.normal = event.normal;
    collisionPairs.push_back({PairKey(*a, *b), &pair});
  }
  events.push_back(event);
}

void PhysicsWorldImpl::OnEnd(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (b->serial() < a->serial()) std::swap(a, b);
  std::uint64_t key = PairKey(*a, *b);
  auto it = pairs.find(key);
  if (it == pairs.end() || --it->second.touching > 0) return;
  auto sameKey = [key](const PairEntry& entry) { return entry.key == key; };
  if (it->second.sensor) {
    std::erase_if(triggerPairs, sameKey);
    PhysicsEvent event;
    event.kind = PhysicsEvent::Kind::TriggerExit;
    event.a = a;
    event.b = b;
    events.push_back(event);
  } else {
    std::erase_if(collisionPairs, sameKey);
  }
  pairs.erase(it);
  ++pairsErased;
}

void PhysicsWorldImpl::Flush() {
  if (world.IsLocked()) return;
  // A callback may cause more events (switching a collider off ends its overlaps):
  // they join the same queue and are dispatched in order.
  ++flushing;
  while (eventCursor < events.size()) {
    PhysicsEvent event = events[eventCursor++];
    Dispatch(event);
  }
  if (--flushing == 0) {
    events.clear();
    eventCursor = 0;
  }
}

void PhysicsWorldImpl::Dispatch(const PhysicsEvent& event) {
  Collider2D* a = event.a.get();
  Collider2D* b = event.b.get();
  if (!a || !b) return;
  switch (event.kind) {
    case PhysicsEvent::Kind::CollisionEnter: {
      Collision2D toA{&b->gameObject(), b, a, b->attachedRigidbody(), event.point, -event.normal,
                      event.relativeVelocity};
      Send(*a, false, [&](Component& c) { c.OnCollisionEnter2D(toA); });
      // The first side's callbacks may have destroyed nothing yet (destruction is deferred),
      // but check anyway.
      a = event.a.get();
      b = event.b.get();
      if (!a || !b) return;
      Collision2D toB{&a->gameObject(), a, b, a->attachedRigidbody(), event.point, event.normal,
                      -event.relativeVelocity};
      Send(*b, false, [&](Component& c) { c.OnCollisionEnter2D(toB); });
      break;
    }
    case PhysicsEvent::Kind::TriggerEnter:
      Send(*a, false, [&](Component& c) { c.OnTriggerEnter2D(*b); });
      if ((a = event.a.get()) && (b = event.b.get())) Send(*b, false, [&](Component& c) { c.OnTriggerEnter2D(*a); });
      break;
    case PhysicsEvent::Kind::TriggerExit:
      Send(*a, true, [&](Component& c) { c.OnTriggerExit2D(*b); });
      if ((a = event.a.get()) && (b = event.b.get())) Send(*b, true, [&](Component& c) { c.OnTriggerExit2D(*a); });
      break;
  }
}

bool PhysicsWorldImpl::HearsStay(const Collider2D& receiver, bool collision) {
  // Read afresh each time: a callback earlier in the pass may have added a listener.
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  ColliderState& state = *receiver.state_;
  if (state.listenersVersion != version) {
    state.hearsCollisionStay = false;
    state.hearsTriggerStay = false;
    int collisionListeners = 0;
    for (const auto& component : receiver.gameObject().components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (!component->IsIdleIn(Component::kIdleCollisionStay)) {
        state.hearsCollisionStay = true;
        state.onlyCollisionListener = ++collisionListeners == 1 ? component.get() : nullptr;
      }
      state.hearsTriggerStay = state.hearsTriggerStay || !component->IsIdleIn(Component::kIdleTriggerStay);
    }
    if (collisionListeners == 0) state.onlyCollisionListener = nullptr;
    state.listenersVersion = version;
  }
  return collision ? state.hearsCollisionStay : state.hearsTriggerStay;
}

void PhysicsWorldImpl::SendCollisionStay(Collider2D& receiver, const Collision2D& collision) {
  // While the hierarchy's version holds, no component of the object was added, removed,
  // switched on or off: the one listener found then is still the only one that may hear
  // (a component can only have turned idle meanwhile, never back).
  const ColliderState& state = *receiver.state_;
  Component* only = state.onlyCollisionListener;
  if (only && state.listenersVersion == Application::Current().lifecycle().hierarchyVersion()) {
    if (!only->IsIdleIn(Component::kIdleCollisionStay)) only->OnCollisionStay2D(collision);
    return;
  }
  SendStay(receiver, Component::kIdleCollisionStay, [&](Component& c) { c.OnCollisionStay2D(collision); });
}

SettledSide PhysicsWorldImpl::StaySideOf(const Collider2D& receiver) {
  // Counted afresh for each pair told its stays: a component found to leave its stays as
  // they are drops out without a change of the hierarchy.
  SettledSide side;
  side.body = receiver.state_->body;
  int listeners = 0;
  for (const auto& component : receiver.gameObject().components()) {
    if (component->isActiveAndEnabled() && !component->IsIdleIn(Component::kIdleCollisionStay)) {
      ++listeners;
      side.listener = component.get();
    }
  }
  if (listeners > 1) {
    side.state = Component::kStayUnsettled;
  } else if (side.listener) {
    side.state = side.listener->CollisionStayState();
    side.ignoresMotion = side.listener->CollisionStayIgnoresMotion();
  }
  return side;
}

bool PhysicsWorldImpl::Asleep(const Collider2D& collider) {
  const BodyLink* link = collider.state_->body;
  return link && link->body && !link->body->IsAwake();
}

bool PhysicsWorldImpl::StaysSettled(const PairRecord& pair, std::uint64_t hierarchy) {
  // The sides' bodies and listeners stand while the pair and the hierarchy's version last.
  if (pair.settledStep < 0 || pair.settledHierarchy != hierarchy) return false;
  for (const SettledSide* side : {&pair.settledA, &pair.settledB}) {
    const BodyLink& link = *side->body;
    if (!pair.settledInMotion && (link.lastActiveStep > pair.settledStep || !link.body || link.body->IsAwake())) {
      return false;
    }
    if (side->listener && side->listener->CollisionStayState() != side->state) return false;
  }
  return true;
}

PairRecord* PhysicsWorldImpl::StillPaired(const PairEntry& entry, std::uint64_t erasedBefore) {
  // While no record has left the map, every entry's record is where it was.
  if (pairsErased == erasedBefore) return entry.record;
  auto it = pairs.find(entry.key);
  return it == pairs.end() ? nullptr : &it->second;
}

void PhysicsWorldImpl::DispatchStays() {
  // A copy: callbacks may end overlaps (and so edit the list) while we walk it. Only a
  // side that was told anything can have ended its pair meanwhile.
  constexpr auto kTrigger = Component::kIdleTriggerStay;
  std::uint64_t erasedBefore = pairsErased;
  stayPairs.assign(triggerPairs.begin(), triggerPairs.end());
  for (const PairEntry& entry : stayPairs) {
    PairRecord* pair = StillPaired(entry, erasedBefore);
    if (!pair || pair->enteredStep == steps) continue;
    Collider2D* a = pair->a;
    Collider2D* b = pair->b;
    if (HearsStay(*a, false)) {
      SendStay(*a, kTrigger, [&](Component& c) { c.OnTriggerStay2D(*b); });
      // The first side may have ended the overlap; the second then hears the exit instead.
      if (!StillPaired(entry, erasedBefore)) continue;
    }
    if (HearsStay(*b, false)) SendStay(*b, kTrigger, [&](Component& c) { c.OnTriggerStay2D(*a); });
  }

  // Solid contacts that go on, each side told once per step, as for a new contact.
  // A pair at rest is left out: both bodies have lain still since its stays were last
  // heard, those stays changed neither side's CollisionStayState, and both states and the
  // hierarchy are what they were then; by the promise of CollisionStayState, telling it
  // again would change nothing. So is a pair in motion whose listeners all promise that
  // motion changes nothing (CollisionStayIgnoresMotion).
  constexpr auto kUnsettled = Component::kStayUnsettled;
  const Lifecycle& lifecycle = Application::Current().lifecycle();
  erasedBefore = pairsErased;
  stayPairs.assign(collisionPairs.begin(), collisionPairs.end());
  for (const PairEntry& entry : stayPairs) {
    PairRecord* pair = StillPaired(entry, erasedBefore);
    if (!pair || pair->enteredStep == steps) continue;
    if (pair->settledStep >= 0) {
      if (StaysSettled(*pair, lifecycle.hierarchyVersion())) continue;
      pair->settledStep = -1;
    }
    Collider2D* a = pair->a;
    Collider2D* b = pair->b;
    // A pair can settle when both bodies sleep, or, in motion, when both sides' listeners
    // promise that motion changes nothing.
    const bool asleep = Asleep(*a) && Asleep(*b);
    const std::uint64_t hierarchy = lifecycle.hierarchyVersion();
    const SettledSide sideA = StaySideOf(*a);
    const SettledSide sideB = StaySideOf(*b);
    const bool motionFree = sideA.ignoresMotion && sideB.ignoresMotion;
    const Vec2 point = pair->point, normal = pair->normal;
    if (HearsStay(*a, true)) {
      Collision2D toA{&b->gameObject(), b, a, b->attachedRigidbody(), point, -normal, {}};
      SendCollisionStay(*a, toA);
      // The first side may have ended the contact (a collider switched off); the second then hears nothing.
      if (!StillPaired(entry, erasedBefore)) continue;
    }
    if (HearsStay(*b, true)) {
      Collision2D toB{&a->gameObject(), a, b, a->attachedRigidbody(), point, normal, {}};
      SendCollisionStay(*b, toB);
    }
    // Still touching, and told without changing anything: settled until something changes.
    if (!(asleep || motionFree) || sideA.state == kUnsettled || sideB.state == kUnsettled) continue;
    pair = StillPaired(entry, erasedBefore);
    if (pair && lifecycle.hierarchyVersion() == hierarchy && SameSide(StaySideOf(*a), sideA) &&
        SameSide(StaySideOf(*b), sideB)) {
      pair->settledStep = steps;
      pair->settledInMotion = motionFree;
      pair->settledHierarchy = hierarchy;
      pair->settledA = sideA;
      pair->settledB = sideB;
    }
  }
}

bool PhysicsWorldImpl::IsTouching(const Collider2D& a, const Collider2D& b) const {
  if (&a == &b) return false;
  const Collider2D& low = a.serial() < b.serial() ? a : b;
  const Collider2D& high = &low == &a ? b : a;
  auto it = pairs.find(PairKey(low, high));
  return it != pairs.end() && it->second.touching > 0 && !it->second.sensor;
}

}  // namespace mt
