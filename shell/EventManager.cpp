/*
 * Relays app-level events to their listeners and lets one scene change through at a time. An
 * accepted ChangeScene starts the music fade and raises changeScene, which LoadingSceneManager
 * answers with the cover and the load; that manager clears isChangingScene once the new scene is
 * in.
 */
#include "shell/EventManager.h"

#include "core/Trace.h"
#include "shell/LoadingSceneManager.h"
#include "sound/SoundManager.h"

namespace mergetide {

void EventManager::Awake() {
  // Read before Claim, because the question is whether a hub existed before this one.
  bool first = instance == nullptr;
  if (!Claim(this)) return;
  // A fresh hub starts a fresh app: no scene change is under way.
  if (first) isChangingScene = false;
}

void EventManager::Start() {
  // The cover tells the loading manager when it has finished moving.
  if (LoadingSceneManager* loading = LoadingSceneManager::instance) {
    loadingSqureTransitionComplete.AddListener([loading] {
      // The pointer is compared before use, so a manager that has since been replaced is not
      // called.
      if (LoadingSceneManager::instance == loading) loading->SqureTransitionComplete();
    });
  }
}

void EventManager::OnDestroy() { Release(this); }

void EventManager::ChangeScene(const std::string& name) {
  if (isChangingScene) {
    mt::Trace::Event("scene_change_ignored").Field("scene", name);
    return;
  }
  // Set before the event is raised, so a listener that asks for another scene during the call is
  // refused.
  isChangingScene = true;
  mt::Trace::Event("scene_change_asked").Field("scene", name);
  if (SoundManager* sound = SoundManager::instance) sound->BgmFade(false);
  changeScene.Invoke(name);
}

void EventManager::ChangeLanguage() { changeLanguage.Invoke(); }
void EventManager::InvokeOptionClose() { optionClose.Invoke(); }
void EventManager::InvokeGameTitleReady() { gameTitleReady.Invoke(); }
void EventManager::CompleteChangeTopUIHeight() { completeChangeTopUIHeight.Invoke(); }
void EventManager::LoadingSqureTransitionComplete() { loadingSqureTransitionComplete.Invoke(); }
void EventManager::LoadingSqureControl(bool open) { loadingSqureControl.Invoke(open); }

}  // namespace mergetide
