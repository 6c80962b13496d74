#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mt {

/// The ordered list of sorting layers world sprites are drawn by: a layer later in the
/// list is drawn on top. "Default" is always first; the game adds its own ("Dongle", ...).
class SortingLayers {
 public:
  /// Appends a layer at the top (an existing name keeps its place); returns its order.
  static int Add(std::string_view name);
  /// The layer's place in the list (0 for "Default"), or -1 when there is no such layer.
  static int OrderOf(std::string_view name);
  /// The layer names, bottom first.
  static const std::vector<std::string>& Names();
  /// Back to "Default" only (tests).
  static void Reset();
};

}  // namespace mt
