#pragma once

#include "core/Component.h"
#include "core/Event.h"

namespace mergetide {

class GameManager;
class PausePanel;

/// Desktop manners: when the app loses the focus (its window goes to the back or is
/// minimised) while a game runs and is not paused, the pause panel opens. A paused game,
/// one not started yet and one that is over are left as they are.
class FocusPause : public mt::Component {
 public:
  /// The controller (editor).
  GameManager* manager = nullptr;
  /// The pause panel (editor).
  PausePanel* pausePanel = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFocusLost();

  mt::ListenerHandle listener_;
};

}  // namespace mergetide
