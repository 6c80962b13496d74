#pragma once

#include <string>

namespace mt {

class GameObject;

/// Writes the texts a panel shows to the trace, so that a run can be checked in words.
class LabelTrace {
 public:
  /// The texts of the shown, non-empty labels under `panel` (itself included), in drawing order, joined by " | ".
  static std::string ShownTexts(const GameObject& panel);
  /// Traces `labels_shown` with the panel's name and its ShownTexts.
  static void Emit(const GameObject& panel);
};

}  // namespace mt
