#pragma once

#include <string>

namespace mt {

/// A scene load under way. Progress climbs to 0.9 while the scene loads and stays
/// there while activation is held back; activation brings it to 1 and isDone.
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  /// When false, the loaded scene waits at progress 0.9 until this is set true.
  bool allowSceneActivation = true;

  /// How far the load is, 0 to 1.
  float progress() const { return progress_; }
  /// True once the scene has been activated.
  bool isDone() const { return done_; }
  /// The scene being loaded.
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  int framesLoading_ = 0;
};

}  // namespace mt
