/*
 * Sends the player back to the title on a click. OnEnable registers the listener, and ReturnTitle
 * does the work through the advert service and the event hub.
 */
#include "shell/ReturnTitleButton.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/EventTrigger.h"
#include "services/AdService.h"
#include "shell/EventManager.h"

namespace mergetide {

void ReturnTitleButton::OnEnable() {
  auto* trigger = gameObject().GetComponent<mt::EventTrigger>();
  if (!trigger) trigger = gameObject().AddComponent<mt::EventTrigger>();
  // The listener belongs to the dispatcher and may outlive this component, so it holds a weak
  // reference and does nothing once the button is gone.
  mt::WeakRef<ReturnTitleButton> self(this);
  trigger->AddListener(mt::PointerEventType::PointerClick, [self](const mt::PointerEventData&) {
    if (ReturnTitleButton* button = self.get()) button->ReturnTitle();
  });
}

void ReturnTitleButton::ReturnTitle() {
  mt::Application::Current().Get<mt::AdService>().HideBanner();
  if (EventManager* hub = EventManager::instance) hub->ChangeScene("Title");
}

}  // namespace mergetide
