/*
 * GamePauseAndResume serves both directions, so Pause and Resume check isPause first and a
 * repeated press does not reverse the game's state. The pause button's visibility is recomputed
 * every frame from the manager. A changeScene listener, held from enable to disable, restores the
 * time scale when a scene change comes during a pause.
 */
#include "ui/PausePanel.h"

#include "core/GameObject.h"
#include "core/Time.h"
#include "gui/LabelTrace.h"
#include "play/GameManager.h"
#include "services/LeaderboardService.h"
#include "shell/EventManager.h"
#include "shell/SystemManager.h"

namespace mergetide {
void PausePanel::OnEnable() {
  if (EventManager* hub = EventManager::instance) {
    changeSceneListener_ = hub->changeScene.AddListener([this](const std::string&) { OnSceneChangeAccepted(); });
  }
}

void PausePanel::OnDisable() {
  if (EventManager* hub = EventManager::instance) hub->changeScene.RemoveListener(changeSceneListener_);
  changeSceneListener_ = {};
}

void PausePanel::OnSceneChangeAccepted() {
  // Frozen time would hold the music fade and the cover, and the new scene would never come.
  if (manager && manager->isPause) mt::Time::SetTimeScale(1.0f);
}

bool PausePanel::gameRunning() const {
  // An active start group means the game has not begun; without a start group this is false, so
  // Pause does nothing.
  return manager && manager->startGroup && !manager->startGroup->activeSelf() && !manager->isGameOver;
}

void PausePanel::LateUpdate() {
  if (pauseButton) pauseButton->SetActive(gameRunning());
}

void PausePanel::Pause() {
  if (!manager || manager->isPause || !gameRunning()) return;
  manager->GamePauseAndResume();
  // The game is already paused here, with or without a panel to show.
  if (!panel) return;
  panel->SetActive(true);
  mt::LabelTrace::Emit(*panel);
}

void PausePanel::Resume() {
  if (!manager || !manager->isPause) return;
  if (panel) panel->SetActive(false);
  manager->GamePauseAndResume();
}

void PausePanel::ShowLeaderboard() {
  if (SystemManager* system = SystemManager::instance) system->GameServicesLogin();
  mt::LeaderboardService::Current().ShowLeaderboardsUI();
}

}  // namespace mergetide
