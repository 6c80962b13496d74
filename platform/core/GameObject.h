#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Tracked.h"
#include "core/Transform.h"

namespace mt {

class Scene;

/// A thing in a scene: a name, an active flag, a tag, a layer, a transform, its
/// components and its children. It is active in the hierarchy when it, all its
/// parents and its scene are active. Objects are made by a Scene or a parent.
class GameObject : public Tracked {
 public:
  ~GameObject() override;

  /// The object's name (lookups by name use it).
  std::string name;
  /// A label the game compares ("Dongle", "Finish"); "Untagged" by default.
  std::string tag = "Untagged";
  /// Layer number (see Layers); 0 is "Default".
  int layer = 0;

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when the object and all its parents are active and its scene is loaded.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag; Awake / OnEnable / OnDisable follow at once.
  void SetActive(bool active);

  /// The object's transform (a RectTransform under a canvas).
  Transform& transform() const { return *transform_; }
  /// Replaces the transform with one of type T, keeping the local values; returns it.
  template <class T>
  T& UseTransform();

  /// Attaches a new component; on an active object it wakes and enables at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// The first component of type T, or null.
  template <class T>
  T* GetComponent() const;
  /// The first component of type T on this object or a descendant (active ones unless asked).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every component of type T on this object.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The parent, or null at the root of a scene.
  GameObject* parent() const { return parent_; }
  /// The children in order.
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Makes a new active child.
  GameObject* CreateChild(std::string childName, bool active = true);
  /// Moves this object under another parent (null: the scene root), keeping its world position by default.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  /// The direct child with that name (active or not), or null.
  GameObject* FindChild(std::string_view childName) const;
  /// The descendant at a path of names ("a/b/c"), or null.
  GameObject* FindPath(std::string_view path) const;
  /// The scene the object belongs to.
  Scene& scene() const { return *scene_; }

  /// Destroys the object and its children at the end of the frame.
  static void Destroy(GameObject* object);
  /// Removes a component at the end of the frame.
  static void Destroy(Component* component);
  /// Moves a root object (or the root of its tree) to the scene that survives scene changes.
  static void DontDestroyOnLoad(GameObject* object);
  /// The first active object with that name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  /// Every active component of type T in the loaded scenes, in hierarchy order.
  template <class T>
  static std::vector<T*> FindObjectsOfType();
  /// Calls `visit` for every active object of the loaded scenes, in hierarchy order.
  static void ForEachActive(const std::function<void(GameObject&)>& visit);
  /// True once Destroy has been called on it.
  bool destroyQueued() const { return destroyQueued_; }

 private:
  friend class Scene;
  friend class Lifecycle;

  GameObject(Scene& scene, std::string name, bool active);
  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshActive();
  /// ForEachActive below one object: it and its active descendants, depth first.
  static void VisitActive(GameObject& object, const std::function<void(GameObject&)>& visit);
  void MoveToScene(Scene& scene);
  /// Forgets the component lookups (the components changed).
  void ComponentsChanged() { componentLookup_.clear(); }
  /// Marks the hierarchy changed in the application's lifecycle.
  static void HierarchyChanged();
  /// Marks the UI layout stale in the application's lifecycle.
  static void LayoutChanged();
  /// Takes the object out of its parent's children (or its scene's roots) and hands over
  /// its ownership; null when it is in neither.
  std::unique_ptr<GameObject> TakeFromPlace();

  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  // GetComponent's answers by type (null included) while the components stay the same.
  mutable std::vector<std::pair<const std::type_info*, void*>> componentLookup_;
  bool activeSelf_;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
};

template <class T>
T& GameObject::UseTransform() {
  if (auto* existing = dynamic_cast<T*>(transform_.get())) return *existing;
  auto replacement = std::make_unique<T>(*this);
  replacement->localPosition = transform_->localPosition;
  replacement->localRotation = transform_->localRotation;
  replacement->localScale = transform_->localScale;
  T& result = *replacement;
  transform_ = std::move(replacement);
  HierarchyChanged();
  if (result.isRectTransform()) LayoutChanged();
  return result;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* result = component.get();
  AttachComponent(std::move(component));
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  const std::type_info* type = &typeid(T);
  for (const auto& [known, found] : componentLookup_) {
    if (known == type) return static_cast<T*>(found);
  }
  T* first = nullptr;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) {
      first = match;
      break;
    }
  }
  componentLookup_.emplace_back(type, first);
  return first;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType() {
  std::vector<T*> found;
  ForEachActive([&](GameObject& object) {
    // Most objects hold none: their remembered first match says so without a cast per component.
    if (!object.GetComponent<T>()) return;
    for (const auto& component : object.components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
  });
  return found;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace mt
