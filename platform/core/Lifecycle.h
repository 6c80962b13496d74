#pragma once

#include <cstdint>
#include <vector>

#include "core/Tracked.h"

namespace mt {

class Component;
class GameObject;

/// Delivers the component steps: wakes and enables components as objects become
/// active, queues Start, keeps the list of components that receive Update, and
/// carries out deferred destruction at the end of the frame.
class Lifecycle {
 public:
  /// Walks an object that became active in the hierarchy: its components, then its children.
  void Activate(GameObject& object);
  /// Walks an object that stopped being active: its children first, then its components.
  void Deactivate(GameObject& object);
  /// Brings a component's delivered state (awake, enabled) in line with its object.
  void Sync(Component& component);

  /// Calls Start for every component that is enabled and has not started.
  void RunStarts();
  /// Calls a step (FixedUpdate, Update, LateUpdate) on every started, enabled component.
  void RunStep(void (Component::*step)());

  /// Destroys the object at the end of the frame.
  void QueueDestroy(GameObject& object);
  /// Removes the component at the end of the frame.
  void QueueDestroy(Component& component);
  /// Carries out the queued destruction (and any it causes).
  void ProcessDestroys();
  /// Disables, notifies and deletes an object and its children now.
  void DestroyNow(GameObject& object);

  /// Components receiving Update.
  std::size_t UpdatingCount() const { return updatingCount_; }

  /// Goes up whenever what is active, or where it stands, may have changed: an object made,
  /// moved to another parent or scene, activated, deactivated or destroyed, a component
  /// added, switched on or off, or removed, a transform replaced. Lists built from the
  /// hierarchy (canvases, graphics, cameras, layouts) are current while it stays the same.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  /// Marks the hierarchy changed: every list built from it is stale.
  void HierarchyChanged() { ++hierarchyVersion_; }
  /// Goes up each time an object or a component is deleted (DestroyNow, or the end of the
  /// frame's deferred destruction): a pointer taken while it stays the same is still good.
  std::uint64_t deletions() const { return deletions_; }

 private:
  void AddUpdating(Component& component);
  void RemoveUpdating(Component& component);
  void Forget(Component& component);
  void NotifyDestroy(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Compact();

  /// The components that take part in one step (FixedUpdate, Update or LateUpdate), in the
  /// order they started; one found to do nothing in the step leaves its list.
  struct StepList {
    std::vector<Component*> entries;  // null: a hole, filled in by Compact
    std::size_t holes = 0;
  };
  void Leave(StepList& list, int& slot);

  StepList steps_[3];  // FixedUpdate, Update, LateUpdate
  std::size_t updatingCount_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<WeakRef<GameObject>> objectsToDestroy_;
  std::vector<WeakRef<Component>> componentsToDestroy_;
  int stepping_ = 0;
  std::uint64_t hierarchyVersion_ = 1;
  std::uint64_t deletions_ = 0;
};

}  // namespace mt
