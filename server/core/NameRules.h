#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// What a player's name may be, so that no name can pass for another or hide what it is:
/// 1 to 32 Unicode code points of any script, emoji included, in well-formed UTF-8 (no
/// overlong forms, no surrogates), with
///   - no control characters (U+0000–U+001F, U+007F–U+009F),
///   - no bidirectional controls (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069),
///   - no line or paragraph separators (U+2028, U+2029),
///   - no unassigned or private-use code points,
///   - at most two combining marks on one base (counted decomposed: "é" is a base and a mark),
///   - at least one visible character (not only spaces, zero-width characters, byte-order
///     marks or other characters that draw nothing).
/// A name is kept exactly as sent. Two names that look the same have the same Folded form.
class NameRules {
 public:
  /// The most code points a name holds.
  static constexpr int MaxCodePoints = 32;
  /// The most combining marks one base may carry.
  static constexpr int MaxMarksOnABase = 2;
  /// True when `name` is a valid name.
  static bool Valid(std::string_view name);
  /// The form two look-alike names share: case folded, full- and half-width forms made one
  /// (Unicode's NFKC with case folding, which also drops the characters that draw nothing),
  /// runs of spaces made one and spaces at either end dropped. Only for a valid name.
  static std::string Folded(std::string_view name);
};

}  // namespace mtserver
