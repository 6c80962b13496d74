#pragma once

#include "core/Component.h"
#include "core/Event.h"

namespace mergetide {

class GameManager;

/// The pause panel: the pause button (shown only while a game runs) opens it and pauses
/// the game; resume closes it and resumes; the leaderboard button signs in if needed and
/// opens the leaderboard view. Pausing and resuming go through
/// GameManager::GamePauseAndResume. A scene change accepted while paused (back to the
/// title) sets the time scale back to 1 at once, so the music fade and the cover run.
class PausePanel : public mt::Component {
 public:
  /// The controller (editor).
  GameManager* manager = nullptr;
  /// The panel shown while paused (editor).
  mt::GameObject* panel = nullptr;
  /// The pause button, shown only while a game runs (editor).
  mt::GameObject* pauseButton = nullptr;

  /// Pauses the game and shows the panel (the pause button); does nothing while paused or over.
  void Pause();
  /// Hides the panel and resumes the game (the resume button).
  void Resume();
  /// Signs in to the game service if needed, then opens the leaderboard view.
  void ShowLeaderboard();
  /// True while a game runs: started and not over.
  bool gameRunning() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnSceneChangeAccepted();

  mt::ListenerHandle changeSceneListener_;
};

}  // namespace mergetide
