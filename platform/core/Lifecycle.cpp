#include "core/Lifecycle.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/RoutineScheduler.h"
#include "core/Scene.h"

namespace mt {
namespace {

// The children as they are now: callbacks during a walk may reparent or add children.
std::vector<WeakRef<GameObject>> ChildSnapshot(const GameObject& object) {
  return {object.children().begin(), object.children().end()};
}

}  // namespace

void Lifecycle::Activate(GameObject& object) {
  HierarchyChanged();
  object.activeInHierarchy_ = true;
  // Index loops: callbacks may add components or children, which wake by themselves.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Sync(*object.components_[i]);
    if (!object.activeInHierarchy_) return;  // a callback switched the object off again
  }
  for (auto& child : ChildSnapshot(object)) {
    if (GameObject* c = child.get(); c && c->parent_ == &object) c->RefreshActive();
    if (!object.activeInHierarchy_) return;
  }
}

void Lifecycle::Deactivate(GameObject& object) {
  HierarchyChanged();
  object.activeInHierarchy_ = false;
  auto children = ChildSnapshot(object);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (GameObject* c = it->get(); c && c->parent_ == &object) c->RefreshActive();
  }
  RoutineScheduler& routines = Application::Current().routines();
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    routines.StopAll(&component);
    Sync(component);
  }
}

void Lifecycle::Sync(Component& component) {
  GameObject& object = *component.gameObject_;
  if (object.activeInHierarchy_ && !component.awakeCalled_) {
    component.awakeCalled_ = true;
    component.Awake();
  }
  bool wanted = object.activeInHierarchy_ && component.enabled_ && !component.destroyQueued_;
  if (wanted == component.enabledState_) return;
  HierarchyChanged();
  component.enabledState_ = wanted;
  if (wanted) {
    component.OnEnable();
    if (!component.enabledState_) return;  // OnEnable switched it off again
    if (component.startCalled_) {
      AddUpdating(component);
    } else if (!component.startQueued_) {
      component.startQueued_ = true;
      startQueue_.push_back(&component);
    }
  } else {
    RemoveUpdating(component);
    component.OnDisable();
  }
}

void Lifecycle::RunStarts() {
  // Components made by a Start get their own Start in the same pass.
  while (!startQueue_.empty()) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    for (Component* component : batch) {
      component->startQueued_ = false;
      if (!component->enabledState_ || component->startCalled_) continue;
      // An object destroyed before its first frame (a second single instance) never starts.
      if (component->destroyQueued_ || component->gameObject_->destroyQueued_) continue;
      component->startCalled_ = true;
      component->Start();
      if (component->enabledState_) AddUpdating(*component);
    }
  }
}

namespace {

// The idle bits of the three steps, by list.
constexpr unsigned char kStepIdle[3] = {Component::kIdleFixedUpdate, Component::kIdleUpdate, Component::kIdleLateUpdate};

}  // namespace

void Lifecycle::RunStep(void (Component::*step)()) {
  // A component whose class leaves the step as the base has it does nothing there: once
  // seen, it leaves the step's list.
  std::size_t index = 1;
  if (step == &Component::FixedUpdate) {
    index = 0;
  } else if (step == &Component::LateUpdate) {
    index = 2;
  }
  const unsigned char idle = kStepIdle[index];
  StepList& list = steps_[index];
  ++stepping_;
  // Components added during the pass wait for the next one; removed ones leave a hole; one
  // that wakes goes back in its place, so it is reached when its place is still ahead.
  StepPass pass{0, list.entries.size(), nextOrder_};
  list.passes.push_back(&pass);
  for (; pass.at < pass.end; ++pass.at) {
    Component* component = list.entries[pass.at].component;
    if (!component || !component->enabledState_) continue;
    // (A resting component is out of the list until it wakes: RestChanged.)
    if (!(component->idle_ & idle)) (component->*step)();
    // Still in the list (not removed by its own step) and found idle: it leaves.
    if (list.entries[pass.at].component == component && (component->idle_ & idle)) {
      Leave(list, component->stepSlots_[index]);
    }
  }
  list.passes.pop_back();
  --stepping_;
}

void Lifecycle::Leave(StepList& list, int& slot) {
  if (slot < 0) return;
  list.entries[static_cast<std::size_t>(slot)].component = nullptr;
  slot = -1;
  ++list.holes;
}

void Lifecycle::Join(std::size_t step, Component& component) {
  StepList& list = steps_[step];
  auto at = std::upper_bound(list.entries.begin(), list.entries.end(), component.stepOrder_,
                             [](std::uint64_t order, const StepEntry& entry) { return order < entry.order; });
  const auto place = static_cast<std::size_t>(at - list.entries.begin());
  list.entries.insert(at, StepEntry{&component, component.stepOrder_});
  for (std::size_t i = place; i < list.entries.size(); ++i) {
    if (Component* moved = list.entries[i].component) moved->stepSlots_[step] = static_cast<int>(i);
  }
  // Walks under way: what they had passed moves on by one, and so does their end when the
  // new entry is one of those they cover.
  for (StepPass* pass : list.passes) {
    if (place <= pass->at) ++pass->at;
    if (place <= pass->end && component.stepOrder_ < pass->later) ++pass->end;
  }
}

void Lifecycle::RestChanged(Component& component) {
  if (!component.updating_) return;
  for (std::size_t k = 0; k < 3; ++k) {
    const bool wanted = !((component.idle_ | component.resting_) & kStepIdle[k]);
    const bool listed = component.stepSlots_[k] >= 0;
    if (listed && !wanted) Leave(steps_[k], component.stepSlots_[k]);
    if (!listed && wanted) Join(k, component);
  }
}

void Lifecycle::AddUpdating(Component& component) {
  if (component.updating_) return;
  component.updating_ = true;
  ++updatingCount_;
  component.stepOrder_ = nextOrder_++;
  for (std::size_t k = 0; k < 3; ++k) {
    if ((component.idle_ | component.resting_) & kStepIdle[k]) continue;
    component.stepSlots_[k] = static_cast<int>(steps_[k].entries.size());
    steps_[k].entries.push_back({&component, component.stepOrder_});
  }
}

void Lifecycle::RemoveUpdating(Component& component) {
  if (!component.updating_) return;
  component.updating_ = false;
  --updatingCount_;
  for (std::size_t k = 0; k < 3; ++k) Leave(steps_[k], component.stepSlots_[k]);
}

void Lifecycle::Compact() {
  if (stepping_ > 0) return;
  for (std::size_t k = 0; k < 3; ++k) {
    StepList& list = steps_[k];
    if (list.holes == 0) continue;
    std::erase_if(list.entries, [](const StepEntry& entry) { return entry.component == nullptr; });
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i].component->stepSlots_[k] = static_cast<int>(i);
    list.holes = 0;
  }
}

void Lifecycle::QueueDestroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  objectsToDestroy_.emplace_back(&object);
}

void Lifecycle::QueueDestroy(Component& component) {
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentsToDestroy_.emplace_back(&component);
}

void Lifecycle::ProcessDestroys() {
  // OnDestroy may destroy more: keep going until nothing is queued.
  while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
    std::vector<WeakRef<Component>> components;
    components.swap(componentsToDestroy_);
    for (auto& component : components) {
      if (Component* c = component.get()) DestroyComponentNow(*c);
    }
    std::vector<WeakRef<GameObject>> objects;
    objects.swap(objectsToDestroy_);
    for (auto& object : objects) {
      if (GameObject* o = object.get()) DestroyNow(*o);
    }
  }
  Application::Current().routines().Sweep();
  Compact();
}

void Lifecycle::Forget(Component& component) {
  RemoveUpdating(component);
  std::erase(startQueue_, &component);
  component.startQueued_ = false;
  Application::Current().routines().StopAll(&component);
}

void Lifecycle::DestroyComponentNow(Component& component) {
  component.destroyQueued_ = true;
  Sync(component);  // OnDisable when it was enabled
  Forget(component);
  if (component.awakeCalled_) component.OnDestroy();
  GameObject& object = *component.gameObject_;
  auto& list = object.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    object.ComponentsChanged();
    ++deletions_;
    list.erase(it);
  }
  HierarchyChanged();
}

void Lifecycle::NotifyDestroy(GameObject& object) {
  object.destroyQueued_ = true;
  for (std::size_t i = 0; i < object.children_.size(); ++i) NotifyDestroy(*object.children_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    Forget(component);
    if (component.awakeCalled_) component.OnDestroy();
  }
}

void Lifecycle::DestroyNow(GameObject& object) {
  if (object.activeInHierarchy_) Deactivate(object);
  NotifyDestroy(object);

  // Detach and delete the whole tree.
  HierarchyChanged();
  ++deletions_;
  object.TakeFromPlace().reset();
}

}  // namespace mt
