/*
 * Writes one page of the leaderboard as HTML, or hands out the copy kept from an earlier request.
 * Write reads the period and page from the query, takes the rows from the index and hashes what
 * the page will show into a fingerprint. A kept page with the same key and fingerprint is
 * returned; otherwise the HTML is built, tagged and kept. Lookups share the lock and storing takes
 * it alone, but building happens outside it, so two requests may build the same page at once and
 * the later one to store stays.
 */
#include "server/web/WebBoardPage.h"

#include <xxhash.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/model/Period.h"
#include "server/runs/ReplayIds.h"
#include "server/web/HttpCaching.h"
#include "server/web/WebBoardTable.h"
#include "server/web/HtmlEscape.h"
#include "server/web/WebMissingPage.h"
#include "server/web/WebPageFrame.h"
#include "server/web/WebQuery.h"

namespace mtserver {
namespace {

// One end of the pager: a link to the page before or after (`rel` names it and is its id),
// its word between `before` and `after`, or an empty slot where there is no such page.
void AppendPagerLink(std::string& out, const WebPageFrame& frame, bool shown, const char* rel,
                     const std::string& path, const char* before, const char* wordKey, const char* after) {
  // The empty slot keeps the pager at three parts, so the place in the middle has a neighbour on
  // both sides.
  if (!shown) {
    out += "<span class=\"none\"></span>";
    return;
  }
  out += "<a data-swap rel=\"";
  out += rel;
  out += "\" id=\"";
  out += rel;
  out += "\" href=\"";
  frame.AppendLink(out, path);
  out += "\">";
  // `before` and `after` go in unescaped, so they have to be fit for HTML as they are; only the
  // translated word is escaped.
  out += before;
  HtmlEscape::Append(out, frame.Word(wordKey));
  out += after;
  out += "</a>";
}

}  // namespace

void WebBoardPage::Write(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status,
                         std::string& etag) const {
  Period period = Period::All;
  const std::string periodText = request.Param("period");
  if (!periodText.empty()) {
    auto parsed = ParsePeriod(periodText);
    if (!parsed) return WebMissingPage::Write(frame, out, status, 400);
    period = *parsed;
  }
  std::int64_t page = 1;
  const std::string pageText = request.Param("page");
  if (!pageText.empty()) {
    auto parsed = WebQuery::Whole(pageText, MaxPage);
    if (!parsed) return WebMissingPage::Write(frame, out, status, 400);
    page = *parsed;
  }
  // The versions first: a change after this point makes the page kept below older than
  // they say, so it is written again at the next ask, never the other way round.
  const std::uint64_t namesVersion = directory.Version();
  const std::uint64_t replaysVersion = replays != nullptr ? replays->Version() : 0;
  const WindowKey window = WebQuery::WindowOf(period, clock);
  const std::uint64_t count = index.Count(window);
  // Rounds up: 100 players give 1 page and 101 give 2, as (101 + 99) / 100 is 2. An empty board
  // still has page 1, so it shows its empty text rather than a 404.
  const auto pages = static_cast<std::int64_t>(std::max<std::uint64_t>(1, (count + PageRows - 1) / PageRows));
  if (page > pages) return WebMissingPage::Write(frame, out, status, 404);

  // The index pages by cursor: a deeper page is the tail of a longer one (bounded by MaxPage).
  std::vector<RankedEntry> entries = index.Page(window, std::nullopt, static_cast<std::size_t>(page) * PageRows);
  // Page 3 reads up to 300 entries and skips 200. The board may have shrunk since the count was
  // taken; with 150 entries left, the minimum keeps `skip` at 150 and the page has no rows.
  const std::size_t skip = std::min(entries.size(), static_cast<std::size_t>(page - 1) * PageRows);

  // What the page shows, in one number; the page kept for the same is sent as it is.
  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  // The count belongs in the hash because the pager prints it, and the window's start because a
  // new day or week has to give a new page even where the rows agree. All values are 64-bit, so no
  // padding bytes get into the hash.
  const std::int64_t head[] = {window.start, static_cast<std::int64_t>(count), page,
                               static_cast<std::int64_t>(namesVersion), static_cast<std::int64_t>(replaysVersion)};
  XXH3_64bits_update(state, head, sizeof head);
  for (std::size_t i = skip; i < entries.size(); ++i) {
    // Names are not hashed row by row; the names version in the head stands for them.
    const std::int64_t row[] = {entries[i].rank, entries[i].entry.playerId, entries[i].entry.score};
    XXH3_64bits_update(state, row, sizeof row);
  }
  const std::uint64_t fingerprint = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  // The key says which page this is, the fingerprint whether it is still current. The window's
  // start is left out of the key, so a new day's page replaces the old one instead of piling up
  // beside it. The sign keeps pages with the language in their URL apart from those without.
  std::string key(frame.pageLanguage().code);
  key += frame.languageInUrl() ? "+" : "-";
  key += PeriodName(period);
  key += std::to_string(page);
  {
    std::shared_lock guard(keptLock);
    auto found = kept.find(key);
    if (found != kept.end() && found->second->fingerprint == fingerprint) {
      // Copied while the lock is held, since another request could replace or clear the entry
      // afterwards. `status` stays as the caller set it.
      out = found->second->body;
      etag = found->second->etag;
      return;
    }
  }
  written.fetch_add(1, std::memory_order_relaxed);

  std::vector<PlayerId> ids;
  for (std::size_t i = skip; i < entries.size(); ++i) ids.push_back(entries[i].entry.playerId);
  const std::unordered_map<PlayerId, std::string> named = names.Of(ids);
  std::vector<BoardRow> rows;
  rows.reserve(ids.size());
  for (std::size_t i = skip; i < entries.size(); ++i) {
    const RankedEntry& ranked = entries[i];
    auto name = named.find(ranked.entry.playerId);
    // A player whose name is not found keeps the row, with a dash for the name.
    rows.push_back(BoardRow{ranked.rank, ranked.entry.playerId, name != named.end() ? name->second : std::string("—"),
                            ranked.entry.score});
  }

  const std::string here = WebQuery::PeriodPath(period, page);
  frame.Open(out, frame.Word("LeaderBoardText"), here);
  out += "<main id=\"board\" data-period=\"";
  out += PeriodName(period);
  out += "\" data-page=\"" + std::to_string(page) + "\"><h1>";
  HtmlEscape::Append(out, frame.Word("WorldRankText"));
  out += "</h1>\n";
  WebBoardTable::AppendSearchForm(out, frame, {});
  out += "<nav class=\"tabs\">";
  for (std::size_t i = 0; i < std::size(WebQuery::Periods); ++i) {
    out += "<a data-swap href=\"";
    frame.AppendLink(out, WebQuery::PeriodPath(WebQuery::Periods[i], 1));
    out += "\" id=\"tab-";
    out += PeriodName(WebQuery::Periods[i]);
    out += '"';
    if (WebQuery::Periods[i] == period) out += " aria-current=\"page\"";
    out += '>';
    HtmlEscape::Append(out, frame.Word(WebQuery::PeriodKeys[i]));
    out += "</a>";
  }
  out += "</nav>\n";
  if (rows.empty()) {
    out += "<p class=\"empty\">";
    HtmlEscape::Append(out, frame.Word("WebEmptyText"));
    out += "</p>\n";
  } else {
    WebBoardTable::AppendRows(out, frame, rows, replays);
  }
  out += "<nav class=\"pager\">";
  // On page 1 the path built here is for page 0, but the link is not shown and the path goes
  // unused.
  AppendPagerLink(out, frame, page > 1, "prev", WebQuery::PeriodPath(period, page - 1), "‹ ", "WebPreviousText", "");
  out += "<span class=\"at\">";
  if (!rows.empty()) {
    // `entries` starts at the top of the board, so its size is also the position of the last row:
    // page 3 of 250 players reads 201–250 / 250.
    frame.AppendNumber(out, static_cast<std::int64_t>(skip + 1));
    out += "–";
    frame.AppendNumber(out, static_cast<std::int64_t>(entries.size()));
    out += " / ";
    frame.AppendNumber(out, static_cast<std::int64_t>(count));
  }
  out += "</span>";
  // The last page linked is MaxPage, even when the board has more.
  AppendPagerLink(out, frame, page < pages && page < MaxPage, "next", WebQuery::PeriodPath(period, page + 1), "",
                  "WebNextText", " ›");
  out += "</nav></main>\n";
  frame.Close(out);

  auto made = std::make_shared<Kept>();
  made->fingerprint = fingerprint;
  // The whole of `out` is kept, so the caller has to pass it in empty, or its earlier text would
  // be sent again with the page.
  made->body = out;
  made->etag = etag = HttpCaching::ETagOf(out);
  std::unique_lock guard(keptLock);
  // Only a new key can make the map grow, so refreshing a page already kept does not throw the
  // others away.
  if (kept.size() >= MaxKept && kept.find(key) == kept.end()) kept.clear();
  kept[key] = std::move(made);
}

}  // namespace mtserver
