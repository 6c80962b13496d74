/*
 * Renders one player's page from the id text in the URL. The id is parsed and then named, and if
 * either step fails WebMissingPage writes the answer instead. The rank index is then asked for
 * each period, and the all-time entry supplies the heading's piece, the best score, its date and
 * the replay link. A player with a name but no entry still gets a full page, with the status left
 * as the caller set it.
 */
#include "server/web/WebPlayerPage.h"

#include <limits>
#include <optional>

#include "server/model/Period.h"
#include "server/runs/ReplayIds.h"
#include "server/web/WebBoardTable.h"
#include "server/web/HtmlEscape.h"
#include "server/web/WebMissingPage.h"
#include "server/web/WebPageFrame.h"
#include "server/web/WebQuery.h"

namespace mtserver {
namespace {

// The replay of the player's best, where a verified run reached it; the page keeps an empty
// <p class="replay" id="replay"> otherwise (hidden while empty).
void AppendReplayLink(std::string& out, PlayerId playerId, const RankedEntry& best, const ReplayIds* replays) {
  out += "<p class=\"replay\" id=\"replay\">";
  if (replays != nullptr) {
    // The player's id and the best score together are the lookup key.
    if (std::optional<std::string> replay = replays->Find(playerId, best.entry.score)) {
      WebBoardTable::AppendReplayFile(out, *replay, true);
    }
  }
  out += "</p>\n";
}

}  // namespace

void WebPlayerPage::Write(std::string_view idText, const WebPageFrame& frame, std::string& out, int& status) const {
  // The limit is the type's own maximum, so the form decides: "42" is accepted, while "0", "042"
  // and "abc" give a 404.
  auto id = WebQuery::Whole(idText, std::numeric_limits<std::int64_t>::max());
  if (!id) return WebMissingPage::Write(frame, out, status, 404);
  const auto named = names.Of({*id});
  if (named.empty()) return WebMissingPage::Write(frame, out, status, 404);
  const std::string& name = named.begin()->second;

  constexpr auto& periods = WebQuery::Periods;
  std::optional<RankedEntry> ranks[std::size(periods)];
  // Each window is read once and kept, so the heading and the all-time row show the same entry
  // even if the index changes meanwhile.
  for (std::size_t i = 0; i < std::size(periods); ++i) ranks[i] = index.Find(WebQuery::WindowOf(periods[i], clock), *id);
  // Relies on Period::All being first in WebQuery::Periods; another order would make this the best
  // of a week or a day.
  const std::optional<RankedEntry>& best = ranks[0];

  frame.Open(out, name, "/p/" + std::to_string(*id));
  out += "<main id=\"player\" data-player=\"" + std::to_string(*id) + "\"><h1><span class=\"pc l";
  out += std::to_string(best ? WebPageFrame::PieceLevelOfRank(best->rank) : 0);
  out += "\"></span> <bdi id=\"player-name\">";
  HtmlEscape::Append(out, name);
  out += "</bdi></h1>\n<dl class=\"facts\"><dt>";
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
  for (std::size_t i = 0; i < std::size(periods); ++i) {
    out += "<tr><td>";
    // PeriodKeys runs parallel to Periods, so one index serves both of them and ranks.
    HtmlEscape::Append(out, frame.Word(WebQuery::PeriodKeys[i]));
    out += "</td><td class=\"rk\" id=\"rank-";
    out += PeriodName(periods[i]);
    out += "\" data-rank=\"";
    // The attribute stays empty for an unranked player, while the cell's text says so in words.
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
  // Without a best the replay paragraph is left out altogether.
  if (best) AppendReplayLink(out, *id, *best, replays);
  frame.CloseWithBoardLink(out);
}

}  // namespace mtserver
