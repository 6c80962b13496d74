#pragma once

#include <string>

#include "localization/Language.h"
#include "localization/TextKey.h"

namespace mergetide {

/// The game's words through the running app's localization facility (LocalizedTextStore).
class GameTexts {
 public:
  /// The text of `key` in the current language.
  static std::string Get(TextKey key);
  /// The language now in use.
  static Language Current();
  /// Makes later texts come in `language`; the facility keeps the choice between runs.
  static void SetCurrent(Language language);
};

}  // namespace mergetide
