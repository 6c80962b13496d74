#pragma once

#include <cstdint>
#include <functional>

#include "core/Routine.h"
#include "core/Tracked.h"

namespace mt {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Behaviour attached to a game object. The engine calls the virtual steps:
/// Awake once when the object is first active; OnEnable / OnDisable at every change
/// of "active and enabled"; Start once before the first Update; FixedUpdate each
/// physics step; Update and LateUpdate each frame; OnDestroy when it is destroyed
/// (only if it had woken). Physics callbacks come after each physics step.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  /// The object this component is attached to.
  GameObject& gameObject() const { return *gameObject_; }
  /// The object's transform.
  Transform& transform() const;
  /// The component of type T on the same object, or null.
  template <class T>
  T* GetComponent() const;

  /// The component's own switch (an object can hold disabled components).
  bool enabled() const { return enabled_; }
  /// Switches the component on or off; OnEnable / OnDisable follow when the object is active.
  void SetEnabled(bool enabled);
  /// True when the component is enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledState_; }

  /// The every-frame steps a class can leave out (see below); a component found to leave
  /// one out is not called for it again.
  enum IdleStep : unsigned char {
    kIdleFixedUpdate = 1,
    kIdleUpdate = 2,
    kIdleLateUpdate = 4,
    kIdleCollisionStay = 8,
    kIdleTriggerStay = 16,
  };
  /// True once the component was seen to do nothing in that step.
  bool IsIdleIn(IdleStep step) const { return (idle_ & step) != 0; }

  /// Starts a routine owned by this component; it runs at once until its first wait.
  /// An inactive object cannot start routines: that is logged and nothing runs.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops one routine of this component.
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine of this component.
  void StopAllRoutines();
  /// Calls `call` after `seconds` of game time (a routine: stopped with the object).
  RoutineHandle Invoke(std::function<void()> call, double seconds);

  // The steps that come every frame or physics step (FixedUpdate, Update, LateUpdate and
  // the stays) note, when the class leaves them as they are here, that there is nothing to
  // call: the engine then passes the component by. An override need not call these.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
  virtual void Update() { idle_ |= kIdleUpdate; }
  virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// A new contact of this object's collider with another body began.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  /// A contact of this object's collider with another body goes on (once per physics step
  /// after the one it began in; the point and normal are those of when it began).
  virtual void OnCollisionStay2D(const Collision2D&) { idle_ |= kIdleCollisionStay; }
  /// What this component's collision stays depend on, summed up in one number, so that a
  /// pair at rest need not be told the same thing every step; kStayUnsettled (the default):
  /// its stays are heard every step. Returning a number promises that the component's stay
  /// reads nothing but this number, the other side's number, the two objects' places, tags
  /// and components, and that it only ever acts in a way that changes one of the numbers.
  /// The stays of a pair are then left out while both bodies have lain still (asleep, not
  /// moved, not changed) since it was last told, that telling left both numbers as they
  /// were, and the numbers and the hierarchy are still what they were then.
  virtual std::uint64_t CollisionStayState() const { return kStayUnsettled; }
  /// True promises more than CollisionStayState: whether a pair's stays act at all (told to
  /// both sides, this component one of the pair's listeners) depends on the two numbers,
  /// tags and components alone, never on where the objects are or how they move. The
  /// stays of a pair whose listeners all promise it are then left out while the numbers
  /// and the hierarchy are what they were when they last changed nothing, awake or not.
  virtual bool CollisionStayIgnoresMotion() const { return false; }
  /// The "heard every step" value of CollisionStayState.
  static constexpr std::uint64_t kStayUnsettled = ~std::uint64_t{0};
  /// This object's collider started overlapping a trigger area.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  /// This object's collider overlaps a trigger area (once per physics step).
  virtual void OnTriggerStay2D(Collider2D&) { idle_ |= kIdleTriggerStay; }
  /// This object's collider stopped overlapping a trigger area.
  virtual void OnTriggerExit2D(Collider2D&) {}

 protected:
  /// Says whether the component has nothing to do in a step (kIdleFixedUpdate, kIdleUpdate
  /// or kIdleLateUpdate) until it says otherwise: meanwhile the engine passes it by there,
  /// keeping its place in the order for when it has work again.
  void SetResting(IdleStep step, bool resting);

 private:
  friend class GameObject;
  friend class Lifecycle;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool startCalled_ = false;
  bool startQueued_ = false;
  bool enabledState_ = false;  // OnEnable delivered and not yet taken back
  bool destroyQueued_ = false;
  unsigned char idle_ = 0;     // IdleStep bits
  unsigned char resting_ = 0;  // IdleStep bits, for now (SetResting)
  bool updating_ = false;   // started and enabled: takes part in the frame's steps
  int stepSlots_[3] = {-1, -1, -1};  // places in the lifecycle's step lists
  std::uint64_t stepOrder_ = 0;      // its place among the updating components
};

}  // namespace mt

// GameObject completes Component (GetComponent is defined there).
#include "core/GameObject.h"
