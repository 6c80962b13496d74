#pragma once

#include <string>
#include <string_view>

namespace mergetide {

/// The publisher's version file: lines split at '\n'. A line that contains "oldVersion"
/// gives the oldest accepted version, a line that contains "newestVersion" (and not
/// "oldVersion") the newest; the value is what lies after the line's first ':' up to the
/// next ':' or the line's end, white space (a trailing '\r' too) trimmed. When a key comes
/// twice the last line counts. A line that names a key but has no ':' carries no value: it
/// is ignored with a warning, so it neither sets nor clears the key.
struct VersionFile {
  /// The oldest accepted version ("" when the file names none).
  std::string oldVersion;
  /// The newest version ("" when the file names none).
  std::string newestVersion;

  /// Reads a version file's body.
  static VersionFile Parse(std::string_view body);
  /// True when `version` is exactly (case and all) one of the two values; "" matches nothing.
  bool Accepts(std::string_view version) const;
};

}  // namespace mergetide
