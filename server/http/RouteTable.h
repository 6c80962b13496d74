#pragma once

#include <span>
#include <string>
#include <string_view>

#include "server/http/Route.h"

namespace mtserver {

/// Every route the server has. A request that matches none is refused: nothing is public
/// unless its entry here says so.
class RouteTable {
 public:
  /// All routes.
  static std::span<const Route> All();
  /// The route for `method` and `path` (HEAD matches GET).
  static RouteMatch Find(std::string_view method, std::string_view path);
  /// The methods some route accepts on the path of `match`, for an Allow header.
  static std::string AllowedOn(std::string_view path);
};

}  // namespace mtserver
