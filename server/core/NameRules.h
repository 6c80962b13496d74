#pragma once

#include <string_view>

namespace mtserver {

/// What a player's name may be: 1 to 32 Unicode code points of any script, emoji
/// included, in well-formed UTF-8 (no overlong forms, no surrogates), with no control
/// characters (U+0000–U+001F, U+007F–U+009F). A name is kept exactly as sent.
class NameRules {
 public:
  /// The most code points a name holds.
  static constexpr int MaxCodePoints = 32;
  /// True when `name` is a valid name.
  static bool Valid(std::string_view name);
};

}  // namespace mtserver
