/*
 * Queues scene loads and swaps the active scene. LoadSceneAsync appends an operation to pending_,
 * and Update advances the front one by a step per call. Once that is ready and allowed, Activate
 * destroys the old scene, runs the registered builder on a new one, wakes it and raises
 * sceneLoaded. The persistent scene stays beside it through these swaps.
 */
#include "core/SceneManager.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Lifecycle.h"
#include "core/Log.h"

namespace mt {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  persistent_->SetLoaded(true);
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<SceneLoadOperation>(name);
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered; the load will never complete");
    return operation;
  }
  pending_.push_back(operation);
  return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name) {
  auto operation = LoadSceneAsync(name);
  operation->allowSceneActivation = true;
  return operation;
}

void SceneManager::Update() {
  if (pending_.empty()) return;
  // Loads finish one after another: only the oldest advances.
  SceneLoadOperation& operation = *pending_.front();
  operation.framesLoading_ += 1;
  float ready = 0.9f;
  // With loadFrames at 2, progress goes 0.45, then 0.9, and the min holds it there while
  // activation is held back. An operation held back this way also blocks those queued behind it.
  operation.progress_ = loadFrames <= 0 ? ready
                                         : std::min(ready, ready * static_cast<float>(operation.framesLoading_) /
                                                               static_cast<float>(loadFrames));
  if (operation.progress_ >= ready && operation.allowSceneActivation) Activate(operation);
}

void SceneManager::Activate(SceneLoadOperation& operation) {
  // The queue may own the last reference to the operation, so this copy keeps it alive until the
  // function ends.
  std::shared_ptr<SceneLoadOperation> keep = pending_.front();
  pending_.pop_front();

  // The old scene goes first: its objects are disabled and destroyed.
  if (active_) {
    DestroyScene(*active_);
    active_.reset();
  }

  // The new scene is built while unloaded, so every field is set before anything wakes.
  active_ = std::make_unique<Scene>(operation.sceneName_);
  // The lookup finds an entry because only registered names are queued and builders are replaced
  // but not removed.
  builders_.find(operation.sceneName_)->second(*active_);
  active_->SetLoaded(true);

  operation.progress_ = 1;
  operation.done_ = true;
  sceneLoaded.Invoke(*active_);
}

void SceneManager::DestroyScene(Scene& scene) {
  scene.loaded_ = false;
  // Takes the front root anew each time, as destroying one may add or remove others. The loop ends
  // only because DestroyNow takes the root out of roots_.
  Lifecycle& lifecycle = Application::Current().lifecycle();
  while (!scene.roots_.empty()) lifecycle.DestroyNow(*scene.roots_.front());
}

void SceneManager::ForEachLoadedScene(const std::function<void(Scene&)>& visit) const {
  if (active_) visit(*active_);
  visit(*persistent_);
}

void SceneManager::UnloadAll() {
  pending_.clear();
  if (active_) {
    DestroyScene(*active_);
    active_.reset();
  }
  DestroyScene(*persistent_);
  // DestroyScene cleared the flag; with no roots left to wake, setting it directly is enough for
  // objects created later to be active.
  persistent_->loaded_ = true;
}

}  // namespace mt
