/*
 * Owns the root objects of one scene, finds active ones by name, and wakes them when the scene
 * becomes loaded. A root changes scene by DetachRoot on the old one, which gives up ownership,
 * followed by AdoptRoot on the new one.
 */
#include "core/Scene.h"

#include <algorithm>

#include "core/Tracked.h"

#include "core/GameObject.h"

namespace mt {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string objectName, bool active) {
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(objectName), active));
  GameObject* result = object.get();
  roots_.push_back(std::move(object));
  GameObject::HierarchyChanged();
  // Comes after the push, so anything woken here already finds the object among the roots.
  result->RefreshActive();
  return result;
}

namespace {
GameObject* FindActive(const GameObject& object, std::string_view name) {
  // An inactive object ends the search of its whole subtree. Otherwise the walk is depth first,
  // with a parent tested before its children.
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name == name) return const_cast<GameObject*>(&object);
  for (const auto& child : object.children()) {
    if (GameObject* found = FindActive(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view objectName) const {
  for (const auto& root : roots_) {
    if (GameObject* found = FindActive(*root, objectName)) return found;
  }
  return nullptr;
}

void Scene::SetLoaded(bool loaded) {
  loaded_ = loaded;
  // Walk a snapshot: waking objects may move roots to another scene (kept alive) or
  // make new roots, which activate themselves.
  std::vector<WeakRef<GameObject>> snapshot(roots_.begin(), roots_.end());
  for (auto& root : snapshot) {
    // The weak reference gives null for a root destroyed by an earlier wake, and the scene check
    // skips one that has moved away.
    if (GameObject* object = root.get(); object && &object->scene() == this) object->RefreshActive();
  }
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  root->scene_ = this;
  roots_.push_back(std::move(root));
}

// Returns null, and changes nothing, when the object is not a root of this scene.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> detached = std::move(*it);
  roots_.erase(it);
  return detached;
}

}  // namespace mt
