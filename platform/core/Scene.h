#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

class GameObject;

/// A named set of root objects. Objects of a scene are active only while it is loaded,
/// so a scene builder can set every field before anything wakes.
class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  /// The scene's name ("Title", "Main", ...).
  const std::string& name() const { return name_; }
  /// True while the scene is loaded (its objects can be active).
  bool isLoaded() const { return loaded_; }
  /// Makes a new root object.
  GameObject* CreateObject(std::string objectName, bool active = true);
  /// The root objects in order.
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// The first object in hierarchy order with that name that is active, or null.
  GameObject* Find(std::string_view objectName) const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Lifecycle;

  void SetLoaded(bool loaded);
  void AdoptRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);

  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace mt
