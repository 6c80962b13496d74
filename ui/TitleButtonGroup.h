#pragma once

#include "core/Component.h"
#include "core/Event.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// Places the title's two buttons (options at the top right, advert at the top left of the
/// safe area) and, once the title graphics are ready (gameTitleReady), opens them sideways
/// from zero width to squares of 8 % of the canvas height; when they are open it switches
/// the full-screen TouchPad on.
class TitleButtonGroup : public mt::Component {
 public:
  /// The title's full-screen touch area; inactive until the buttons have opened (editor).
  mt::GameObject* TouchPad = nullptr;
  /// The title's safe-area panel (editor).
  mt::RectTransform* SafeArea = nullptr;
  /// The options button (editor).
  mt::RectTransform* OptionBtn = nullptr;
  /// The icon inside the options button (editor).
  mt::RectTransform* OptionIcon = nullptr;
  /// The advert button (editor).
  mt::RectTransform* AdBtn = nullptr;
  /// The icon inside the advert button (editor).
  mt::RectTransform* AdIcon = nullptr;
  /// The side of both buttons in canvas units (canvas height x 0.08 once shown).
  float buttonSize = 0;

  /// Places the buttons, sizes them to zero width and plays their opening; runs again from
  /// zero width at every gameTitleReady.
  void ShowTitleButtonGroup();

  /// Subscribes ShowTitleButtonGroup to gameTitleReady.
  void Start() override;
  /// Unsubscribes.
  void OnDisable() override;
  /// Keeps each icon as wide as its button has opened, so the icons open with them.
  void LateUpdate() override;

 private:
  void PlayShowAnimation();
  void EnableTouchPad();

  mt::ListenerHandle readyListener_;
  bool listening_ = false;
};

}  // namespace mergetide
