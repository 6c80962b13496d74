#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "server/model/Ids.h"
#include "server/store/Store.h"
#include "server/web/NameDirectory.h"

namespace mtserver {

/// Players' names for the pages: from the name directory, and from the store for the ids it
/// lacks (only before it is warm, or for an id nobody has). Thread-safe.
class WebPageNames {
 public:
  /// Names from `names`, then `store`.
  WebPageNames(Store& store, const NameDirectory& names) : store(store), names(names) {}

  /// The names of those of `ids` that have one.
  std::unordered_map<PlayerId, std::string> Of(const std::vector<PlayerId>& ids) const;

 private:
  Store& store;
  const NameDirectory& names;
};

}  // namespace mtserver
