#pragma once

#include "core/Component.h"

namespace mergetide {

class GameManager;

/// The small pause panel: the pause button opens it and pauses the game; its resume
/// button closes it and resumes. Both go through GameManager::GamePauseAndResume.
class PausePanel : public mt::Component {
 public:
  /// The controller (editor).
  GameManager* manager = nullptr;
  /// The panel shown while paused (editor).
  mt::GameObject* panel = nullptr;

  /// Pauses the game and shows the panel (the pause button); does nothing while paused or over.
  void Pause();
  /// Hides the panel and resumes the game (the resume button).
  void Resume();
};

}  // namespace mergetide
