/*
 * Makes copies of an object tree: Instantiate creates an inactive root, lets the builder fill it,
 * and applies the template's own active state last.
 */
#include "core/Prefab.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"

namespace mt {

Prefab::Prefab(std::string name, Builder build, bool active)
    : name_(std::move(name)), build_(std::move(build)), active_(active) {}

GameObject* Prefab::Instantiate(GameObject* parent) const {
  GameObject* copy = nullptr;
  // The copy is built switched off, so nothing wakes before it is whole.
  if (parent) {
    copy = parent->CreateChild(name_, false);
  } else if (Scene* scene = Application::Current().scenes().activeScene()) {
    copy = scene->CreateObject(name_, false);
  } else {
    // With no active scene, as before the first load, the copy goes to the persistent scene and so
    // outlives later scene changes.
    copy = Application::Current().scenes().persistentScene().CreateObject(name_, false);
  }
  if (build_) {
    build_(*copy);
  } else {
    Log::Error("Prefab '" + name_ + "' has no builder; its copy is empty");
  }
  copy->SetActive(active_);
  return copy;
}

}  // namespace mt
