#pragma once

// Private to platform/physics: the Box2D side of the physics world.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Event.h"
#include "core/Tracked.h"
#include "physics/ContactRecorder.h"
#include "physics/ColliderGeometry.h"
#include "physics/PhysicsMaterial2D.h"
#include "physics/TransformSnapshot.h"

namespace mt {

class Collider2D;
class Component;
struct Collision2D;
class GameObject;
class Rigidbody2D;
struct PhysicsWorldImpl;

/// A Box2D body and the object it places.
struct BodyLink {
  PhysicsWorldImpl* world = nullptr;
  b2Body* body = nullptr;
  GameObject* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a static collider's own body
  // The last step in which the body was awake or was moved or changed by code (a change
  // between steps counts for the step to come): stays at rest are left out after it.
  std::int64_t lastActiveStep = 0;
  // The object and the body as last found in the same place while the body slept: while
  // neither moved, the object was not moved by code (see PushTransform).
  TransformSnapshot placeSeen;
  b2Vec2 bodyPositionSeen{0, 0};
  float bodyAngleSeen = 0;
};

/// A collider's presence in the world: its fixtures and what they were built from.
struct ColliderState {
  PhysicsWorldImpl* world = nullptr;
  BodyLink* body = nullptr;            // the body carrying the fixtures
  std::unique_ptr<BodyLink> ownBody;   // the static body when the object has no Rigidbody2D
  std::vector<b2Fixture*> fixtures;
  ColliderGeometry geometry;
  PhysicsMaterial2D material;
  float density = 0;
  bool isTrigger = false;
  std::uint64_t queryStamp = 0;
  // Whether a component of the object hears stays, as of a hierarchy version (a stale
  // "yes" only costs a look; a "no" cannot go stale: a new listener changes the version).
  std::uint64_t listenersVersion = 0;
  bool hearsCollisionStay = false;
  bool hearsTriggerStay = false;
  // The one component hearing collision stays as of listenersVersion (null: none, or several).
  Component* onlyCollisionListener = nullptr;
};

/// One side of a pair whose collision stays changed nothing when last heard.
struct SettledSide {
  const BodyLink* body = nullptr;
  const Component* listener = nullptr;  // its one stay listener, or null
  std::uint64_t state = 0;              // the listener's CollisionStayState, 0 without one
  bool ignoresMotion = true;            // its listener's CollisionStayIgnoresMotion, true without one
};

/// Two colliders that touch (or overlap, for triggers); `a` has the lower serial.
struct PairRecord {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  int touching = 0;           // touching fixture contacts between the two
  bool sensor = false;
  std::int64_t enteredStep = -1;
  Vec2 point;   // where they first touched
  Vec2 normal;  // from a towards b, when they first touched
  // The last collision stays heard that changed nothing (see DispatchStays): the step, the
  // hierarchy's version, and each side's body, listener and its CollisionStayState then
  // (valid while the pair and that version last); settledStep -1: none. Settled in motion:
  // both sides' listeners promised that motion changes nothing, so the bodies may move.
  std::int64_t settledStep = -1;
  bool settledInMotion = false;
  std::uint64_t settledHierarchy = 0;
  SettledSide settledA;
  SettledSide settledB;
};

/// A pair in the world's lists of ongoing pairs: its key and its record in the map of
/// pairs (whose place holds while it stays in the map).
struct PairEntry {
  std::uint64_t key = 0;
  PairRecord* record = nullptr;
};

/// A callback waiting to be dispatched after the step.
struct PhysicsEvent {
  enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
  Kind kind = Kind::CollisionEnter;
  WeakRef<Collider2D> a;
  WeakRef<Collider2D> b;
  Vec2 point;
  Vec2 normal;            // from a towards b
  Vec2 relativeVelocity;  // b's velocity minus a's
};

/// The world's innards: the b2World, the registered components, the contact pairs and
/// the queue of callbacks.
struct PhysicsWorldImpl {
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  // Contact recording (from ContactRecorder, inside or outside the step).
  void OnBegin(b2Contact* contact);
  void OnEnd(b2Contact* contact);

  // Components joining and leaving.
  void AttachCollider(Collider2D& collider);
  void DetachCollider(Collider2D& collider, bool flush = true);
  /// Takes a body out without callbacks (teardown of a component that never said goodbye).
  void DropBody(BodyLink& link);
  void ReattachColliders(GameObject& object);
  void AddBody(Rigidbody2D& rigidbody);
  void RemoveBody(Rigidbody2D& rigidbody);

  // The fixed step.
  void Step(float dt);
  /// Pushes moved objects and changed colliders into Box2D; true when a body was awake.
  bool SyncIn();
  /// Moves the objects of awake bodies; true when a body was awake.
  bool SyncOut();
  void DispatchStays();
  /// The entry's record if the pair is still in the map (erasedBefore: pairsErased when
  /// the entry was copied), else null.
  PairRecord* StillPaired(const PairEntry& entry, std::uint64_t erasedBefore);
  /// True when a component of the receiver's object may hear a collision (or trigger) stay:
  /// one active and enabled, not seen to leave that step as the base has it.
  static bool HearsStay(const Collider2D& receiver, bool collision);
  /// Tells the receiver's object of a collision stay: its components that hear one, in order.
  static void SendCollisionStay(Collider2D& receiver, const Collision2D& collision);
  /// The receiver's side of a collision stay at rest: its body, its one listener and that
  /// one's CollisionStayState (0 without listeners); the state is Component::kStayUnsettled
  /// for several listeners or one heard every step; ignoresMotion is the listener's promise.
  static SettledSide StaySideOf(const Collider2D& receiver);
  /// True when the collider's body is in the world and sleeping (or static).
  static bool Asleep(const Collider2D& collider);
  /// True when the pair's collision stays would change nothing (see DispatchStays).
  static bool StaysSettled(const PairRecord& pair, std::uint64_t hierarchy);
  /// True while the two solid colliders touch.
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  /// Dispatches the queued callbacks (re-entrant: a callback may queue more).
  void Flush();
  /// True (and logged) while Box2D is stepping: changes must wait.
  bool RefuseWhileLocked(const char* what) const;
  /// Called before a body is made: a world left empty (every body of the last scene gone)
  /// is made afresh, so that a scene played again steps exactly as it did the first time
  /// (Box2D's pair order follows its free lists, which remember the bodies gone).
  void RenewIfEmpty();
  /// Something in the world may have moved or changed (see PhysicsWorld::motionVersion).
  void Disturbed() { ++motionVersion; }
  /// The body is awake, or was moved or changed by code: its pairs' stays are heard again.
  void Stirred(BodyLink& link) const { link.lastActiveStep = steps + 1; }

  b2World world{b2Vec2(0.0f, -9.81f)};
  ContactRecorder recorder{*this};
  Event<float> afterStep;
  int velocityIterations = 10;
  int positionIterations = 4;
  std::int64_t steps = 0;
  std::uint64_t motionVersion = 1;
  std::uint64_t queryStamp = 0;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::unordered_map<std::uint64_t, PairRecord> pairs;
  std::vector<PairEntry> triggerPairs;    // overlapping trigger pairs, oldest first
  std::vector<PairEntry> collisionPairs;  // touching solid pairs, oldest first
  std::vector<PairEntry> stayPairs;       // DispatchStays' copy of a list, its room kept
  std::uint64_t pairsErased = 0;          // records taken out of `pairs` so far
  std::vector<PhysicsEvent> events;
  std::size_t eventCursor = 0;
  int flushing = 0;

 private:
  bool used_ = false;  // a body was made since the world was new
  void BuildFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void RefreshCollider(Collider2D& collider);
  void Dispatch(const PhysicsEvent& event);
};

/// Conversions between the engine's vectors and Box2D's.
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace mt
