/*
 * Schedules one delayed call to the shared event hub, looked up only when the delay ends.
 */
#include "ui/IntroCoverOpener.h"

#include "shell/EventManager.h"

namespace mergetide {

void IntroCoverOpener::Start() {
  if (EventManager::isChangingScene) return;
  Invoke(
      [] {
        if (EventManager* hub = EventManager::instance) hub->LoadingSqureControl(true);
      },
      delay);
}

}  // namespace mergetide
