#pragma once

#include <string>

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/rank/RankIndex.h"
#include "server/web/NameDirectory.h"

namespace mtserver {

class ReplayIds;
class WebPageFrame;

/// GET /search?q=NAME: the players whose names hold NAME, by their all-time rank, at most
/// MaxMatches of them. Thread-safe.
class WebSearchPage {
 public:
  /// The most players a search lists.
  static constexpr std::size_t MaxMatches = 50;

  /// Searches `names`, ranked by `index`.
  WebSearchPage(const RankIndex& index, const NameDirectory& names, const Clock& clock)
      : index(index), names(names), clock(clock) {}

  /// Writes the page into `out`; a query longer than a name gives 400.
  void Write(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status) const;
  /// Links each row's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids) { replays = &ids; }

 private:
  const RankIndex& index;
  const NameDirectory& names;
  const Clock& clock;
  const ReplayIds* replays = nullptr;
};

}  // namespace mtserver
