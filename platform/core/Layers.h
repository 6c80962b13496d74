#pragma once

#include <string>
#include <string_view>

namespace mt {

/// The named layers objects can be put on (32 slots). Built in: 0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
class Layers {
 public:
  /// The layer number of a name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  /// The name of a layer number, or "" when unnamed.
  static std::string LayerToName(int layer);
  /// Names a free slot (8 to 31); returns false when the slot is out of range.
  static bool Define(int layer, std::string name);

  static constexpr int Default = 0;
  static constexpr int UI = 5;
};

}  // namespace mt
