#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Component.h"

namespace mt {

/// Where a component stands in a walk of the loaded scenes as FindObjectsOfType walks them
/// (the active scene, then the persistent one; an object before its children, children in
/// order; an object's components in order), as a key that compares in that order. Empty
/// when such a walk does not meet it: its object is inactive or in no loaded scene.
std::vector<std::uint32_t> HierarchyPlace(const Component& component);

/// Keeps the components a walk of the loaded scenes meets, in the order it meets them.
template <class T>
void SortInHierarchyOrder(std::vector<T*>& components) {
  std::vector<std::pair<std::vector<std::uint32_t>, T*>> placed;
  placed.reserve(components.size());
  for (T* component : components) {
    if (auto place = HierarchyPlace(*component); !place.empty()) placed.emplace_back(std::move(place), component);
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  components.clear();
  for (const auto& entry : placed) components.push_back(entry.second);
}

}  // namespace mt
