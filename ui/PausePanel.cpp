#include "ui/PausePanel.h"

#include "core/GameObject.h"
#include "play/GameManager.h"

namespace mergetide {

void PausePanel::Pause() {
  if (!manager || manager->isPause || manager->isGameOver) return;
  manager->GamePauseAndResume();
  if (panel) panel->SetActive(true);
}

void PausePanel::Resume() {
  if (!manager || !manager->isPause) return;
  if (panel) panel->SetActive(false);
  manager->GamePauseAndResume();
}

}  // namespace mergetide
