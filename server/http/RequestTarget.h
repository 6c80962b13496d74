#pragma once

#include <map>
#include <string>
#include <string_view>

namespace mtserver {

/// A request target ("/v1/leaderboards/WorldRecords?period=day&limit=5") split into its path
/// and its query's parameters, each percent-decoded: %XX (two hex digits) becomes that byte,
/// anything else stays as written; in the query '+' is a space as well. Parameters are
/// separated by '&', empty ones skipped; one without '=' has an empty value. A '#' and what
/// follows is dropped. Any bytes are taken: what the routes cannot use, they refuse.
class RequestTarget {
 public:
  /// The decoded path of `target` (the part before '?').
  static std::string Path(std::string_view target);
  /// The decoded parameters of `target`'s query, in order (a key may appear more than once).
  static std::multimap<std::string, std::string> Params(std::string_view target);
  /// `text` percent-decoded; with `plusIsSpace`, '+' becomes ' '.
  static std::string Decode(std::string_view text, bool plusIsSpace);
};

}  // namespace mtserver
