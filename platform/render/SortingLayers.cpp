/*
 * Keeps one process-wide list of names in which a name's index is its draw order.
 */
#include "render/SortingLayers.h"

#include <algorithm>

#include "core/Log.h"

namespace mt {
namespace {

// The local static is built on first use, so code running during static initialisation can already
// add layers.
std::vector<std::string>& Table() {
  static std::vector<std::string> names{"Default"};
  return names;
}

}  // namespace

int SortingLayers::Add(std::string_view name) {
  if (name.empty()) {
    Log::Warning("A sorting layer needs a name; none was added");
    return -1;
  }
  if (int order = OrderOf(name); order >= 0) return order;
  Table().emplace_back(name);
  return static_cast<int>(Table().size()) - 1;
}

int SortingLayers::OrderOf(std::string_view name) {
  const auto& names = Table();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() { return Table(); }

// Orders handed out earlier for added layers go stale here.
void SortingLayers::Reset() { Table().assign({"Default"}); }

}  // namespace mt
