/*
 * Maps layer numbers to names and back through one shared table of 32 strings, where an empty
 * string marks an unnamed slot.
 */
#include "core/Layers.h"

#include <array>

namespace mt {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Slot 3 and the slots past 5 start out empty, so an empty name would otherwise match slot 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 8 || layer >= 32) return false;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace mt
