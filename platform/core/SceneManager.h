#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/Scene.h"
#include "core/SceneLoadOperation.h"

namespace mt {

/// Builds and swaps scenes. Scenes are registered by name with a builder; one scene is
/// active at a time beside the persistent scene, which holds the objects kept alive
/// across changes. Loads are asynchronous and activate at the start of a frame.
class SceneManager {
 public:
  /// Fills a new, not yet loaded scene with its objects.
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  /// Registers (or replaces) the builder of a scene.
  void Register(std::string name, Builder builder);
  /// True when a scene of that name is registered.
  bool IsRegistered(std::string_view name) const;
  /// Starts loading a scene that will replace the active one. An unknown name is
  /// logged as an error and gives an operation that never completes.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  /// Loads a scene with activation allowed: it becomes active at the start of a coming frame.
  std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name);

  /// The active scene, or null before the first load.
  Scene* activeScene() const { return active_.get(); }
  /// The scene of the objects that survive scene changes.
  Scene& persistentScene() { return *persistent_; }
  /// Raised after a scene has been activated, with that scene.
  Event<Scene&> sceneLoaded;

  /// Frames a load takes before it is ready (progress 0.9).
  int loadFrames = 1;

  /// Advances loads; activates one whose activation is allowed. Called by the frame loop.
  void Update();
  /// Calls `visit` for the active scene, then the persistent one.
  void ForEachLoadedScene(const std::function<void(Scene&)>& visit) const;
  /// Destroys every object of every scene (application shutdown).
  void UnloadAll();

 private:
  void Activate(SceneLoadOperation& operation);
  static void DestroyScene(Scene& scene);

  std::map<std::string, Builder, std::less<>> builders_;
  std::deque<std::shared_ptr<SceneLoadOperation>> pending_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
};

}  // namespace mt
