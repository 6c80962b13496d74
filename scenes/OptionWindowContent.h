#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class OptionWindowController;

/// Builds the options window (volumes, vibration, languages, view ranking, credits, close)
/// and its credits view into a safe area, closed, with the leaderboard view over them.
class OptionWindowContent {
 public:
  /// Adds the window as the safe area's last children; returns its controller (Open() shows it).
  static OptionWindowController& AddTo(mt::GameObject& safeArea);
};

}  // namespace mergetide
