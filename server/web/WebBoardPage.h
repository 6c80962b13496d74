#pragma once

#include <string>

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/rank/RankIndex.h"
#include "server/web/WebPageNames.h"

namespace mtserver {

class ReplayIds;
class WebPageFrame;

/// The WorldRecords board, GET /: ?period=all|week|day, ?page=1..MaxPage, PageRows a page,
/// with the period tabs, the search form and the pager. Thread-safe.
class WebBoardPage {
 public:
  /// Rows per page.
  static constexpr std::size_t PageRows = 100;
  /// The deepest page (deeper players are found by name).
  static constexpr std::int64_t MaxPage = 1000;

  /// The board of `index`, named by `names`.
  WebBoardPage(const RankIndex& index, const WebPageNames& names, const Clock& clock)
      : index(index), names(names), clock(clock) {}

  /// Writes the page asked for into `out`; a query it cannot read gives 400, a page past the
  /// last 404 (with the missing page in `out`).
  void Write(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status) const;
  /// Links each row's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids) { replays = &ids; }

 private:
  const RankIndex& index;
  const WebPageNames& names;
  const Clock& clock;
  const ReplayIds* replays = nullptr;
};

}  // namespace mtserver
