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

  /// A component's resting steps changed (Component::SetResting): it leaves the lists of
  /// the steps it now rests in and goes back, in its place, into those it has work in again.
  void RestChanged(Component& component);

  /// Components receiving Update.
  std::size_t UpdatingCount() const { return updatingCount_; }

  /// Goes up whenever what is active, or where it stands, may have changed: an object made,
  /// moved to another parent or scene, activated, deactivated or destroyed, a component
  /// added, switched on or off, or removed, a transform replaced. Lists built from the
  /// hierarchy (canvases, graphics, cameras, layouts) are current while it stays the same.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  /// Marks the hierarchy changed: every list built from it is stale.
  void HierarchyChanged() { ++hierarchyVersion_; }
  /// Goes up whenever a UI rectangle may stand in a new place in the tree: an object with a
  /// RectTransform given another parent, or an object given a RectTransform. A canvas's
  /// layout (each rectangle from its parent's) is current while it stays the same.
  std::uint64_t layoutVersion() const { return layoutVersion_; }
  /// Marks the UI layout stale (see layoutVersion).
  void LayoutChanged() { ++layoutVersion_; }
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

  /// One component in a step's list, with the place it took among the updating ones.
  struct StepEntry {
    Component* component;  // null: a hole, filled in by Compact
    std::uint64_t order;
  };
  /// A walk of a step's list under way: the entry it is at and the end of the entries it
  /// covers (moved on when a waking component goes back in before them); components that
  /// took their place from `later` on came during the walk and wait for the next.
  struct StepPass {
    std::size_t at = 0;
    std::size_t end = 0;
    std::uint64_t later = 0;
  };
  /// The components that take part in one step (FixedUpdate, Update or LateUpdate), in the
  /// order they started; one found to do nothing in the step leaves its list, one resting
  /// leaves it until it wakes.
  struct StepList {
    std::vector<StepEntry> entries;  // in order
    std::size_t holes = 0;
    std::vector<StepPass*> passes;  // the walks under way, innermost last
  };
  void Leave(StepList& list, int& slot);
  void Join(std::size_t step, Component& component);

  StepList steps_[3];  // FixedUpdate, Update, LateUpdate
  std::uint64_t nextOrder_ = 0;
  std::size_t updatingCount_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<WeakRef<GameObject>> objectsToDestroy_;
  std::vector<WeakRef<Component>> componentsToDestroy_;
  int stepping_ = 0;
  std::uint64_t hierarchyVersion_ = 1;
  std::uint64_t layoutVersion_ = 1;
  std::uint64_t deletions_ = 0;
};

}  // namespace mt
