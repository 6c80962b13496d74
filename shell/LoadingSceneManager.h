#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/SingleInstance.h"

namespace mt {
class RectTransform;
class Scene;
class SceneLoadOperation;
struct Sprite;
class Text;
}  // namespace mt

namespace mergetide {

/// Carries out every scene change asked through the event hub: closes the transition
/// cover, shows a loading picture with a percentage while the next scene loads, holds
/// the new scene back until the music has faded, then hides the loading display, opens
/// the cover and clears the hub's scene-change guard. A single instance that survives
/// scene changes.
class LoadingSceneManager : public mt::Component, public mt::SingleInstance<LoadingSceneManager> {
 public:
  /// The load under way.
  std::shared_ptr<mt::SceneLoadOperation> sceneLoadOperation;
  /// The loading display's container (editor); switched on at each change, never off.
  mt::GameObject* loadingUI = nullptr;
  /// The loading picture; its scale is animated (editor).
  mt::RectTransform* fruit = nullptr;
  /// Pictures to choose from; the last is never chosen (editor).
  std::vector<std::shared_ptr<mt::Sprite>> fruitImgList;
  /// The percentage readout (editor).
  mt::Text* lodaingText = nullptr;
  /// The upper half of the transition cover (editor).
  mt::GameObject* squreTop = nullptr;
  /// The lower half of the transition cover (editor); its movement's end is the cover's.
  mt::GameObject* squreBottom = nullptr;
  /// The rectangle of squreTop, looked up before the first frame.
  mt::RectTransform* squreTopRect = nullptr;
  /// The rectangle of squreBottom, looked up before the first frame.
  mt::RectTransform* squreBottomRect = nullptr;
  /// False while a cover movement runs, true once it has finished.
  bool squreTransitionComplete = false;

  /// Starts the loading sequence for the scene of that name (listener of the hub's changeScene).
  void ChangeScene(const std::string& name);
  /// Opens (true) or closes (false) the cover (listener of the hub's loadingSqureControl).
  void OpenAndCloseSqure(bool open);
  /// Notes that a cover movement has finished.
  void SqureTransitionComplete();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  mt::Routine LoadingSequence();
  mt::Routine ActivationCheck();
  mt::Routine SizeCover();
  void OnSceneLoaded(mt::Scene& scene);
  void Detach();

  std::string targetScene;
  bool s = false;
  float _pastTime = 0;
  float _percentage = 0;
  mt::ListenerHandle controlListener_;
  mt::ListenerHandle changeSceneListener_;
  mt::ListenerHandle sceneLoadedListener_;
};

}  // namespace mergetide
