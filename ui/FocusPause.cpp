#include "ui/FocusPause.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "input/Input.h"
#include "play/GameManager.h"
#include "ui/PausePanel.h"

namespace mergetide {

void FocusPause::OnEnable() {
  listener_ = mt::Application::Current().Get<mt::Input>().focusLost().AddListener([this] { OnFocusLost(); });
}

void FocusPause::OnDisable() {
  mt::Application::Current().Get<mt::Input>().focusLost().RemoveListener(listener_);
  listener_ = {};
}

void FocusPause::OnFocusLost() {
  if (!manager || !pausePanel) return;
  // A game runs once the start panel is gone, until it is over.
  const bool started = manager->startGroup && !manager->startGroup->activeSelf();
  if (!started || manager->isGameOver || manager->isPause) return;
  pausePanel->Pause();
}

}  // namespace mergetide
