/*
 * Renders the name search: the trimmed q value is looked up in the name directory, hits without an
 * all-time rank are dropped, and the rest are sorted by rank and cut to MaxMatches. An empty query
 * skips the search and shows just the form.
 */
#include "server/web/WebSearchPage.h"

#include <algorithm>
#include <vector>

#include "server/model/Period.h"
#include "server/web/WebBoardTable.h"
#include "server/web/HtmlEscape.h"
#include "server/web/WebMissingPage.h"
#include "server/web/WebPageFrame.h"
#include "server/web/WebQuery.h"

namespace mtserver {

void WebSearchPage::Write(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status) const {
  std::string query = request.Param("q");
  while (!query.empty() && query.front() == ' ') query.erase(query.begin());
  while (!query.empty() && query.back() == ' ') query.pop_back();
  if (query.size() > NameDirectory::MaxNameBytes) return WebMissingPage::Write(frame, out, status, 400);

  std::vector<BoardRow> rows;
  if (!query.empty()) {
    const WindowKey allTime = WebQuery::WindowOf(Period::All, clock);
    // Passes 500, ten times what is shown, because unranked players drop out below and the best
    // ranks are known only after sorting.
    for (PlayerName& player : names.Search(query, 10 * MaxMatches)) {
      auto ranked = index.Find(allTime, player.playerId);
      if (!ranked) continue;
      rows.push_back(BoardRow{ranked->rank, player.playerId, std::move(player.name), ranked->entry.score});
    }
    std::sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) {
      // Equal ranks are ordered by player id, which keeps the order the same from one request to
      // the next.
      return a.rank != b.rank ? a.rank < b.rank : a.playerId < b.playerId;
    });
    if (rows.size() > MaxMatches) rows.resize(MaxMatches);
  }

  std::string here = "/search?q=";
  // Encodes for the URL only; Open escapes the result for HTML.
  HtmlEscape::AppendQueryValue(here, query);
  frame.Open(out, frame.Word("WebSearchText"), here);
  out += "<main id=\"search\"><h1>";
  HtmlEscape::Append(out, frame.Word("WebSearchText"));
  out += "</h1>\n";
  WebBoardTable::AppendSearchForm(out, frame, query);
  if (!query.empty() && rows.empty()) {
    out += "<p class=\"empty\" id=\"no-match\">";
    HtmlEscape::Append(out, frame.Word("WebNoMatchText"));
    out += "</p>\n";
  } else if (!rows.empty()) {
    WebBoardTable::AppendRows(out, frame, rows, replays);
  }
  frame.CloseWithBoardLink(out);
}

}  // namespace mtserver
