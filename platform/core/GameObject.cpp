/*
 * Keeps the tree of game objects: a parent owns its children and a scene owns its roots, so moving
 * an object means handing over its unique_ptr. Whether an object is active in the hierarchy is
 * cached, and RefreshActive compares that cache with the object's own switch and its parent's
 * state. Operations that relink an object therefore refresh it last, once its new parent or scene
 * is in place. Activation, destruction and change notices go through the application's lifecycle.
 */
#include "core/GameObject.h"

#include <algorithm>

#include "core/Application.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"

namespace mt {

GameObject::GameObject(Scene& scene, std::string objectName, bool active)
    : name(std::move(objectName)), scene_(&scene), transform_(std::make_unique<Transform>(*this)), activeSelf_(active) {}

GameObject::~GameObject() {
  // Children go before components so that nothing below refers to a dead component.
  children_.clear();
  // Emptied before the components go, so that no lookup hands out a dead one, and again afterwards
  // in case their destructors caused new entries.
  componentLookup_.clear();
  components_.clear();
  componentLookup_.clear();
}

void GameObject::HierarchyChanged() { Application::Current().lifecycle().HierarchyChanged(); }

void GameObject::LayoutChanged() { Application::Current().lifecycle().LayoutChanged(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

// Reads the parent's cached state, so the parent must be up to date first; a root goes by whether
// its scene is loaded. An object switched on under an inactive parent stays inactive, and no
// lifecycle call is made.
void GameObject::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_->isLoaded();
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  Lifecycle& lifecycle = Application::Current().lifecycle();
  if (now) {
    lifecycle.Activate(*this);
  } else {
    lifecycle.Deactivate(*this);
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.gameObject_ = this;
  ComponentsChanged();
  components_.push_back(std::move(component));
  HierarchyChanged();
  // Comes last, so that code run by Sync finds the component in the list with its object set.
  if (activeInHierarchy_) Application::Current().lifecycle().Sync(attached);
}

GameObject* GameObject::CreateChild(std::string childName, bool active) {
  std::unique_ptr<GameObject> child(new GameObject(*scene_, std::move(childName), active));
  GameObject* result = child.get();
  child->parent_ = this;
  children_.push_back(std::move(child));
  HierarchyChanged();
  // Needs parent_ set, or the child would be judged as a root.
  result->RefreshActive();
  return result;
}

// Without worldPositionStays the local values are left alone, so the object's place in the world
// follows the new parent.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so making an object its own parent is refused too. A loop would
  // leave the objects owning each other, cut off from any scene.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("GameObject '" + name + "' can't become a child of its own descendant");
      return;
    }
  }
  // Read before the links change, because world values depend on the current parents.
  Vec3 worldPosition = transform_->position();
  float worldRotation = transform_->rotation();
  Vec3 worldScale = transform_->lossyScale();

  // Take the object out of its current place and put it in the new one.
  HierarchyChanged();
  if (transform_->isRectTransform()) LayoutChanged();
  // Between the two places this local pointer is the sole owner of the object and everything below
  // it.
  std::unique_ptr<GameObject> self = TakeFromPlace();
  parent_ = newParent;
  if (newParent) {
    if (&newParent->scene() != scene_) MoveToScene(newParent->scene());
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }

  if (worldPositionStays) {
    transform_->SetPosition(worldPosition);
    transform_->SetRotation(worldRotation);
    Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; a parent scale of 0 gives 0
    // instead of a division by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    transform_->localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)};
  }
  RefreshActive();
}

// Gives up ownership to the caller: dropping the result destroys the object. parent_ is left as it
// was, for the caller to set.
std::unique_ptr<GameObject> GameObject::TakeFromPlace() {
  if (!parent_) return scene_->DetachRoot(this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<GameObject> taken = std::move(*it);
  siblings.erase(it);
  return taken;
}

// Changes only the scene pointers, for the whole subtree; handing over the root's ownership is up
// to the caller.
void GameObject::MoveToScene(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->MoveToScene(scene);
}

// Looks at direct children only, inactive ones included; among equal names the first in order
// wins.
GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& child : children_) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

// For "a/b" it finds child "a", then looks for "b" below it. An empty path gives the object
// itself, and a missing part ends the walk with null.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* current = this;
  while (current && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

// Only queues the object, so it still exists when this returns.
void GameObject::Destroy(GameObject* object) {
  if (object) Application::Current().lifecycle().QueueDestroy(*object);
}

void GameObject::Destroy(Component* component) {
  if (component) Application::Current().lifecycle().QueueDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scenes own whole trees by their roots, so a nested object takes its topmost ancestor and all
  // its relatives along.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  Scene& persistent = Application::Current().scenes().persistentScene();
  if (root->scene_ == &persistent) return;
  std::unique_ptr<GameObject> moved = root->scene_->DetachRoot(root);
  if (!moved) return;
  root->MoveToScene(persistent);
  HierarchyChanged();
  persistent.AdoptRoot(std::move(moved));
  // The root now depends on the persistent scene's loaded state, which may differ from the old
  // scene's.
  root->RefreshActive();
}

GameObject* GameObject::Find(std::string_view objectName) {
  GameObject* found = nullptr;
  Application::Current().scenes().ForEachLoadedScene([&](Scene& scene) {
    // The visit goes on through the remaining scenes, so this check keeps the first match.
    if (!found) found = scene.Find(objectName);
  });
  return found;
}

void GameObject::VisitActive(GameObject& object, const std::function<void(GameObject&)>& visit) {
  if (!object.activeInHierarchy_) return;
  visit(object);
  // Goes by index and rereads the size each turn, since visit may add children and make the vector
  // reallocate, which would break iterators.
  for (std::size_t i = 0; i < object.children_.size(); ++i) VisitActive(*object.children_[i], visit);
}

void GameObject::ForEachActive(const std::function<void(GameObject&)>& visit) {
  Application::Current().scenes().ForEachLoadedScene([&](Scene& scene) {
    // The roots are walked by index for the same reason.
    for (std::size_t i = 0; i < scene.roots().size(); ++i) VisitActive(*scene.roots()[i], visit);
  });
}

}  // namespace mt
