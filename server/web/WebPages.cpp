#include "server/web/WebPages.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "server/core/Leaderboards.h"
#include "server/model/Period.h"
#include "server/model/WindowKey.h"
#include "server/runs/ReplayIds.h"
#include "server/web/HtmlEscape.h"
#include "server/web/HttpCaching.h"
#include "server/web/WebAssetFiles.h"
#include "server/web/WebPageFrame.h"

namespace mtserver {
namespace {

// Our own origin only; no inline script or style, no plugins, no framing, forms only to us.
constexpr const char* Policy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

constexpr std::string_view PeriodKeys[] = {"WebAllTimeText", "WebWeekText", "WebDayText"};
constexpr Period Periods[] = {Period::All, Period::Week, Period::Day};

void SecureHeaders(HttpResponse& response) {
  response.SetHeader("Content-Security-Policy", Policy);
  response.SetHeader("X-Content-Type-Options", "nosniff");
  response.SetHeader("Referrer-Policy", "no-referrer");
  response.SetHeader("X-Frame-Options", "DENY");
  response.SetHeader("Cross-Origin-Resource-Policy", "same-origin");
}

// A whole number 1..most written plainly (no sign, no leading zero); nothing otherwise.
std::optional<std::int64_t> Whole(std::string_view text, std::int64_t most) {
  if (text.empty() || text.size() > 19 || text[0] == '0') return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > most) return std::nullopt;
  return value;
}

// The value of the `name` cookie, empty when there is none.
std::string CookieValue(const HttpRequest& request, std::string_view name) {
  const std::string header = request.Header("Cookie");
  std::string_view rest = header;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string_view item = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (item.size() > name.size() && item.substr(0, name.size()) == name && item[name.size()] == '=') {
      return std::string(item.substr(name.size() + 1));
    }
  }
  return {};
}

WindowKey WindowOf(Period period, const Clock& clock) {
  return WindowKey::At(std::string(Leaderboards::WorldRecords), period, clock.Now());
}

std::string PeriodPath(Period period, std::int64_t page) {
  std::string path = "/?period=";
  path += PeriodName(period);
  if (page > 1) path += "&page=" + std::to_string(page);
  return path;
}

// One end of the pager: a link to the page before or after (`rel` names it and is its id),
// its word between `before` and `after`, or an empty slot where there is no such page.
void AppendPagerLink(std::string& out, const WebPageFrame& frame, bool shown, const char* rel,
                     const std::string& path, const char* before, const char* wordKey, const char* after) {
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
  out += before;
  HtmlEscape::Append(out, frame.Word(wordKey));
  out += after;
  out += "</a>";
}

void AppendReplayFile(std::string& out, const std::string& runId, bool named);

// The board rows' table: rank (with its piece), linked name, score (and its replay).
void AppendRows(std::string& out, const WebPageFrame& frame, const std::vector<BoardRow>& rows,
                const ReplayIds* replays) {
  out += "<table id=\"board-table\"><thead><tr><th>";
  HtmlEscape::Append(out, frame.Word("WebRankText"));
  out += "</th><th>";
  HtmlEscape::Append(out, frame.Word("WebPlayerText"));
  out += "</th><th class=\"sc\">";
  HtmlEscape::Append(out, frame.Word("WebScoreText"));
  out += "</th></tr></thead><tbody>\n";
  for (const BoardRow& row : rows) {
    out += "<tr data-player=\"";
    out += std::to_string(row.playerId);
    out += "\"><td class=\"rk\"><span class=\"pc l";
    out += std::to_string(WebPageFrame::PieceLevelOfRank(row.rank));
    out += "\"></span>";
    out += std::to_string(row.rank);
    out += "</td><td class=\"nm\"><a href=\"";
    frame.AppendLink(out, "/p/" + std::to_string(row.playerId));
    out += "\">";
    HtmlEscape::Append(out, row.name);
    out += "</a></td><td class=\"sc\">";
    frame.AppendNumber(out, row.score);
    if (replays != nullptr) {
      if (std::optional<std::string> replay = replays->Find(row.playerId, row.score)) AppendReplayFile(out, *replay, false);
    }
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

void AppendSearchForm(std::string& out, const WebPageFrame& frame, std::string_view query) {
  out += "<form class=\"search\" action=\"/search\" method=\"get\" role=\"search\"><label for=\"q\">";
  HtmlEscape::Append(out, frame.Word("WebSearchText"));
  out += "</label><input id=\"q\" name=\"q\" type=\"search\" maxlength=\"32\" autocomplete=\"off\" value=\"";
  HtmlEscape::Append(out, query);
  out += "\">";
  frame.AppendLangField(out);  // a language chosen in the URL goes along with the search
  out += "<button type=\"submit\">";
  HtmlEscape::Append(out, frame.Word("WebSearchButtonText"));
  out += "</button></form>\n";
}

// A link to a verified run's replay file (the game plays it with --replay). The file's name
// is the link's text, the same in every language; in a row it is a ▶ with the name as its title.
void AppendReplayFile(std::string& out, const std::string& runId, bool named) {
  const std::string file = "mergetide-" + runId.substr(0, 8) + ".mtreplay";
  out += "<a class=\"rp\" href=\"/v1/replays/";
  HtmlEscape::Append(out, runId);
  out += "\" download=\"";
  HtmlEscape::Append(out, file);
  out += "\" title=\"";
  HtmlEscape::Append(out, file);
  out += "\">▶";
  if (named) {
    out += ' ';
    HtmlEscape::Append(out, file);
  }
  out += "</a>";
}

// The replay of the player's best, where a verified run reached it; the page keeps an empty
// <p class="replay" id="replay"> otherwise (hidden while empty).
void AppendReplayLink(std::string& out, PlayerId playerId, const RankedEntry& best, const ReplayIds* replays) {
  out += "<p class=\"replay\" id=\"replay\">";
  if (replays != nullptr) {
    if (std::optional<std::string> replay = replays->Find(playerId, best.entry.score)) AppendReplayFile(out, *replay, true);
  }
  out += "</p>\n";
}

}  // namespace

WebPages::WebPages(const RankIndex& index, Store& store, const NameDirectory& names, const Clock& clock,
                   const WebTexts& texts)
    : index(index), store(store), names(names), clock(clock), texts(texts) {
  for (const WebAssetFile& file : WebAssetFiles()) {
    Asset* asset = file.name == "site.css" ? &css : file.name == "site.js" ? &js : file.name == "icon.svg" ? &icon : nullptr;
    if (asset == nullptr) continue;
    asset->body = std::string(file.content);
    asset->contentType = file.name == "site.css"  ? "text/css; charset=utf-8"
                         : file.name == "site.js" ? "text/javascript; charset=utf-8"
                                                  : "image/svg+xml";
    asset->etag = HttpCaching::ETagOf(asset->body);
  }
}

void WebPages::Answer(const HttpRequest& request, HttpResponse& response) const {
  SecureHeaders(response);
  const std::string& path = request.path;
  if (path == "/web/site.css") return SendAsset(request, response, css);
  if (path == "/web/site.js") return SendAsset(request, response, js);
  if (path == "/web/icon.svg" || path == "/favicon.ico") return SendAsset(request, response, icon);

  const std::string asked = request.Param("lang");
  const WebLanguage* fromUrl = WebLanguage::FromCode(asked);
  const WebLanguage& language =
      WebLanguage::Choose(asked, CookieValue(request, "lang"), request.Header("Accept-Language"));
  // The cut-down tags keep the page's own links short; the whole tag is in each file's ETag.
  WebPageFrame frame(texts, language, fromUrl != nullptr, std::string_view(css.etag).substr(1, 8),
                     std::string_view(js.etag).substr(1, 8));
  if (playLink) frame.LinkPlay();
  std::string body;
  body.reserve(32 * 1024);
  int status = 200;
  if (path == "/") {
    Board(request, frame, body, status);
  } else if (path == "/search") {
    Search(request, frame, body, status);
  } else if (path.starts_with("/p/")) {
    Player(std::string_view(path).substr(3), frame, body, status);
  } else {
    Missing(frame, body, status, 404);
  }

  if (fromUrl != nullptr) {
    response.SetHeader("Set-Cookie", "lang=" + std::string(fromUrl->code) + "; Path=/; Max-Age=31536000; SameSite=Lax");
  }
  response.SetHeader("Vary", "Accept-Language, Cookie");
  response.SetHeader("Cache-Control", "no-cache");
  if (status == 200) {
    const std::string etag = HttpCaching::ETagOf(body);
    response.SetHeader("ETag", etag);
    if (HttpCaching::Matches(request.Header("If-None-Match"), etag)) {
      response.status = 304;
      return;
    }
  }
  response.status = status;
  response.SetContent(std::move(body), "text/html; charset=utf-8");
}

void WebPages::SendAsset(const HttpRequest& request, HttpResponse& response, const Asset& asset) const {
  response.SetHeader("ETag", asset.etag);
  // The pages ask for these with ?v= and a part of the tag, so a new build is fetched anew.
  response.SetHeader("Cache-Control", "public, max-age=86400");
  if (HttpCaching::Matches(request.Header("If-None-Match"), asset.etag)) {
    response.status = 304;
    return;
  }
  response.status = 200;
  response.SetContent(asset.body, asset.contentType);
}

std::unordered_map<PlayerId, std::string> WebPages::NamesOf(const std::vector<PlayerId>& ids) const {
  std::unordered_map<PlayerId, std::string> named;
  for (PlayerName& player : names.FindMany(ids)) named.emplace(player.playerId, std::move(player.name));
  std::vector<PlayerId> unknown;
  for (PlayerId id : ids) {
    if (named.count(id) == 0) unknown.push_back(id);
  }
  // Only before the directory is warm, or for an id nobody has: the store answers (and
  // the NameWatchingStore it goes through remembers what it said).
  if (unknown.empty()) return named;
  if (auto found = store.Names(unknown)) {
    for (PlayerName& player : found.Value()) named.emplace(player.playerId, std::move(player.name));
  }
  return named;
}

void WebPages::Board(const HttpRequest& request, const WebPageFrame& frame, std::string& out,
                     int& status) const {
  Period period = Period::All;
  const std::string periodText = request.Param("period");
  if (!periodText.empty()) {
    auto parsed = ParsePeriod(periodText);
    if (!parsed) return Missing(frame, out, status, 400);
    period = *parsed;
  }
  std::int64_t page = 1;
  const std::string pageText = request.Param("page");
  if (!pageText.empty()) {
    auto parsed = Whole(pageText, MaxPage);
    if (!parsed) return Missing(frame, out, status, 400);
    page = *parsed;
  }
  const WindowKey window = WindowOf(period, clock);
  const std::uint64_t count = index.Count(window);
  const auto pages = static_cast<std::int64_t>(std::max<std::uint64_t>(1, (count + PageRows - 1) / PageRows));
  if (page > pages) return Missing(frame, out, status, 404);

  // The index pages by cursor: a deeper page is the tail of a longer one (bounded by MaxPage).
  std::vector<RankedEntry> entries = index.Page(window, std::nullopt, static_cast<std::size_t>(page) * PageRows);
  const std::size_t skip = std::min(entries.size(), static_cast<std::size_t>(page - 1) * PageRows);
  std::vector<PlayerId> ids;
  for (std::size_t i = skip; i < entries.size(); ++i) ids.push_back(entries[i].entry.playerId);
  const std::unordered_map<PlayerId, std::string> named = NamesOf(ids);
  std::vector<BoardRow> rows;
  rows.reserve(ids.size());
  for (std::size_t i = skip; i < entries.size(); ++i) {
    const RankedEntry& ranked = entries[i];
    auto name = named.find(ranked.entry.playerId);
    rows.push_back(BoardRow{ranked.rank, ranked.entry.playerId, name != named.end() ? name->second : std::string("—"),
                            ranked.entry.score});
  }

  const std::string here = PeriodPath(period, page);
  frame.Open(out, frame.Word("LeaderBoardText"), here);
  out += "<main id=\"board\" data-period=\"";
  out += PeriodName(period);
  out += "\" data-page=\"" + std::to_string(page) + "\"><h1>";
  HtmlEscape::Append(out, frame.Word("WorldRankText"));
  out += "</h1>\n";
  AppendSearchForm(out, frame, {});
  out += "<nav class=\"tabs\">";
  for (std::size_t i = 0; i < std::size(Periods); ++i) {
    out += "<a data-swap href=\"";
    frame.AppendLink(out, PeriodPath(Periods[i], 1));
    out += "\" id=\"tab-";
    out += PeriodName(Periods[i]);
    out += '"';
    if (Periods[i] == period) out += " aria-current=\"page\"";
    out += '>';
    HtmlEscape::Append(out, frame.Word(PeriodKeys[i]));
    out += "</a>";
  }
  out += "</nav>\n";
  if (rows.empty()) {
    out += "<p class=\"empty\">";
    HtmlEscape::Append(out, frame.Word("WebEmptyText"));
    out += "</p>\n";
  } else {
    AppendRows(out, frame, rows, replays);
  }
  out += "<nav class=\"pager\">";
  AppendPagerLink(out, frame, page > 1, "prev", PeriodPath(period, page - 1), "‹ ", "WebPreviousText", "");
  out += "<span class=\"at\">";
  if (!rows.empty()) {
    frame.AppendNumber(out, static_cast<std::int64_t>(skip + 1));
    out += "–";
    frame.AppendNumber(out, static_cast<std::int64_t>(entries.size()));
    out += " / ";
    frame.AppendNumber(out, static_cast<std::int64_t>(count));
  }
  out += "</span>";
  AppendPagerLink(out, frame, page < pages && page < MaxPage, "next", PeriodPath(period, page + 1), "", "WebNextText",
                  " ›");
  out += "</nav></main>\n";
  frame.Close(out);
}

void WebPages::Search(const HttpRequest& request, const WebPageFrame& frame, std::string& out,
                      int& status) const {
  std::string query = request.Param("q");
  while (!query.empty() && query.front() == ' ') query.erase(query.begin());
  while (!query.empty() && query.back() == ' ') query.pop_back();
  if (query.size() > NameDirectory::MaxNameBytes) return Missing(frame, out, status, 400);

  std::vector<BoardRow> rows;
  if (!query.empty()) {
    const WindowKey allTime = WindowOf(Period::All, clock);
    for (PlayerName& player : names.Search(query, 10 * MaxMatches)) {
      auto ranked = index.Find(allTime, player.playerId);
      if (!ranked) continue;
      rows.push_back(BoardRow{ranked->rank, player.playerId, std::move(player.name), ranked->entry.score});
    }
    std::sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) {
      return a.rank != b.rank ? a.rank < b.rank : a.playerId < b.playerId;
    });
    if (rows.size() > MaxMatches) rows.resize(MaxMatches);
  }

  std::string here = "/search?q=";
  HtmlEscape::AppendQueryValue(here, query);
  frame.Open(out, frame.Word("WebSearchText"), here);
  out += "<main id=\"search\"><h1>";
  HtmlEscape::Append(out, frame.Word("WebSearchText"));
  out += "</h1>\n";
  AppendSearchForm(out, frame, query);
  if (!query.empty() && rows.empty()) {
    out += "<p class=\"empty\" id=\"no-match\">";
    HtmlEscape::Append(out, frame.Word("WebNoMatchText"));
    out += "</p>\n";
  } else if (!rows.empty()) {
    AppendRows(out, frame, rows, replays);
  }
  out += "<p><a href=\"";
  frame.AppendLink(out, "/");
  out += "\">‹ ";
  HtmlEscape::Append(out, frame.Word("LeaderBoardText"));
  out += "</a></p></main>\n";
  frame.Close(out);
}

void WebPages::Player(std::string_view idText, const WebPageFrame& frame, std::string& out, int& status) const {
  auto id = Whole(idText, std::numeric_limits<std::int64_t>::max());
  if (!id) return Missing(frame, out, status, 404);
  const auto named = NamesOf({*id});
  if (named.empty()) return Missing(frame, out, status, 404);
  const std::string& name = named.begin()->second;

  std::optional<RankedEntry> ranks[3];
  for (std::size_t i = 0; i < std::size(Periods); ++i) ranks[i] = index.Find(WindowOf(Periods[i], clock), *id);
  const std::optional<RankedEntry>& best = ranks[0];

  frame.Open(out, name, "/p/" + std::to_string(*id));
  out += "<main id=\"player\" data-player=\"" + std::to_string(*id) + "\"><h1><span class=\"pc l";
  out += std::to_string(best ? WebPageFrame::PieceLevelOfRank(best->rank) : 0);
  out += "\"></span> <span id=\"player-name\">";
  HtmlEscape::Append(out, name);
  out += "</span></h1>\n<dl class=\"facts\"><dt>";
  HtmlEscape::Append(out, frame.Word("WebBestText"));
  out += "</dt><dd id=\"best\">";
  if (best) {
    frame.AppendNumber(out, best->entry.score);
  } else {
    HtmlEscape::Append(out, frame.Word("WebNotRankedText"));
  }
  out += "</dd>";
  if (best) {
    out += "<dt>";
    HtmlEscape::Append(out, frame.Word("WebBestMadeText"));
    out += "</dt><dd id=\"best-made\">";
    WebPageFrame::AppendMoment(out, best->entry.reachedAt);
    out += "</dd>";
  }
  out += "</dl>\n<table id=\"ranks\"><thead><tr><th></th><th>";
  HtmlEscape::Append(out, frame.Word("WebRankText"));
  out += "</th><th class=\"sc\">";
  HtmlEscape::Append(out, frame.Word("WebScoreText"));
  out += "</th></tr></thead><tbody>\n";
  for (std::size_t i = 0; i < std::size(Periods); ++i) {
    out += "<tr><td>";
    HtmlEscape::Append(out, frame.Word(PeriodKeys[i]));
    out += "</td><td class=\"rk\" id=\"rank-";
    out += PeriodName(Periods[i]);
    out += "\" data-rank=\"";
    out += ranks[i] ? std::to_string(ranks[i]->rank) : std::string();
    out += "\">";
    if (ranks[i]) {
      out += std::to_string(ranks[i]->rank);
    } else {
      HtmlEscape::Append(out, frame.Word("WebNotRankedText"));
    }
    out += "</td><td class=\"sc\">";
    if (ranks[i]) frame.AppendNumber(out, ranks[i]->entry.score);
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
  if (best) AppendReplayLink(out, *id, *best, replays);
  out += "<p><a href=\"";
  frame.AppendLink(out, "/");
  out += "\">‹ ";
  HtmlEscape::Append(out, frame.Word("LeaderBoardText"));
  out += "</a></p></main>\n";
  frame.Close(out);
}

void WebPages::Missing(const WebPageFrame& frame, std::string& out, int& status, int code) const {
  status = code;
  out.clear();
  frame.Open(out, frame.Word("WebNotFoundText"), "/");
  out += "<main id=\"missing\"><h1>";
  HtmlEscape::Append(out, frame.Word("WebNotFoundText"));
  out += "</h1><p><a href=\"";
  frame.AppendLink(out, "/");
  out += "\">‹ ";
  HtmlEscape::Append(out, frame.Word("LeaderBoardText"));
  out += "</a></p></main>\n";
  frame.Close(out);
}

}  // namespace mtserver
