#pragma once

#include <string>

#include "core/Component.h"
#include "core/Event.h"
#include "core/SingleInstance.h"

namespace mergetide {

/// The app-wide event hub: parts of the game raise app-level happenings through it and
/// others listen, so no component of one scene needs a reference into another. It also
/// owns the guard that stops a second scene change while one is under way.
class EventManager : public mt::Component, public mt::SingleInstance<EventManager> {
 public:
  /// True from an accepted scene change until the new scene's cover starts to open.
  static inline bool isChangingScene = false;

  /// The title's logo and start box are in place.
  mt::Event<> gameTitleReady;
  /// A transition-cover movement has finished.
  mt::Event<> loadingSqureTransitionComplete;
  /// The play scene's top bar has been sized.
  mt::Event<> completeChangeTopUIHeight;
  /// The options window has been closed.
  mt::Event<> optionClose;
  /// The display language has been changed.
  mt::Event<> changeLanguage;
  /// Open (true) or close (false) the transition cover.
  mt::BoolEvent loadingSqureControl;
  /// Load the scene of the given name.
  mt::StringEvent changeScene;

  /// A guarded scene change: ignored while one is under way; otherwise fades the music
  /// out and raises changeScene with the name.
  void ChangeScene(const std::string& name);
  /// Raises changeLanguage.
  void ChangeLanguage();
  /// Raises optionClose.
  void InvokeOptionClose();
  /// Raises gameTitleReady.
  void InvokeGameTitleReady();
  /// Raises completeChangeTopUIHeight.
  void CompleteChangeTopUIHeight();
  /// Raises loadingSqureTransitionComplete.
  void LoadingSqureTransitionComplete();
  /// Raises loadingSqureControl with `open`.
  void LoadingSqureControl(bool open);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace mergetide
