/*
 * Appends pieces of HTML for the board to a string the caller owns: the table of rows, the search
 * form and the link to a replay file. Nothing is kept between calls. Names, queries, run ids and
 * translated words go through HtmlEscape, while ids and ranks are written as plain digits.
 * AppendRows adds a replay link to each row for which a run was found.
 */
#include "server/web/WebBoardTable.h"

#include "server/runs/ReplayIds.h"
#include "server/web/HtmlEscape.h"
#include "server/web/WebPageFrame.h"

namespace mtserver {

void WebBoardTable::AppendRows(std::string& out, const WebPageFrame& frame, const std::vector<BoardRow>& rows,
                            const ReplayIds* replays) {
  out += "<table id=\"board-table\"><thead><tr><th>";
  HtmlEscape::Append(out, frame.Word("WebRankText"));
  out += "</th><th>";
  HtmlEscape::Append(out, frame.Word("WebPlayerText"));
  out += "</th><th class=\"sc\">";
  HtmlEscape::Append(out, frame.Word("WebScoreText"));
  out += "</th></tr></thead><tbody>\n";
  // The rows' replays under one look at the runs.
  std::vector<std::optional<std::string>> runs;
  // Without `replays` the list stays empty, and the size check in the loop then leaves out the
  // links.
  if (replays != nullptr) {
    std::vector<std::pair<PlayerId, Score>> asked;
    asked.reserve(rows.size());
    // The score goes along with the player, so the lookup can tell the run shown in this row from
    // the player's others. The answers are matched to the rows by position.
    for (const BoardRow& row : rows) asked.emplace_back(row.playerId, row.score);
    runs = replays->FindMany(asked);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BoardRow& row = rows[i];
    out += "<tr data-player=\"";
    out += std::to_string(row.playerId);
    out += "\"><td class=\"rk\"><span class=\"pc l";
    out += std::to_string(WebPageFrame::PieceLevelOfRank(row.rank));
    out += "\"></span>";
    out += std::to_string(row.rank);
    out += "</td><td class=\"nm\"><a href=\"";
    // The link goes by id, so it still leads to the player after a rename.
    frame.AppendLink(out, "/p/" + std::to_string(row.playerId));
    out += "\">";
    HtmlEscape::Append(out, row.name);
    out += "</a></td><td class=\"sc\">";
    frame.AppendNumber(out, row.score);
    if (i < runs.size() && runs[i]) AppendReplayFile(out, *runs[i], false);
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

void WebBoardTable::AppendSearchForm(std::string& out, const WebPageFrame& frame, std::string_view query) {
  out += "<form class=\"search\" action=\"/search\" method=\"get\" role=\"search\"><label for=\"q\">";
  HtmlEscape::Append(out, frame.Word("WebSearchText"));
  out += "</label><input id=\"q\" name=\"q\" type=\"search\" maxlength=\"32\" autocomplete=\"off\" value=\"";
  // The query comes back inside a quoted attribute, where a bare quote would end the value early;
  // hence the escaping.
  HtmlEscape::Append(out, query);
  out += "\">";
  frame.AppendLangField(out);  // a language chosen in the URL goes along with the search
  out += "<button type=\"submit\">";
  HtmlEscape::Append(out, frame.Word("WebSearchButtonText"));
  out += "</button></form>\n";
}

void WebBoardTable::AppendReplayFile(std::string& out, const std::string& runId, bool named) {
  // The file name takes the first 8 characters of the id, so "0123456789ab" gives
  // "mergetide-01234567.mtreplay"; a shorter id is used whole. The link itself carries the full
  // id.
  const std::string file = "mergetide-" + runId.substr(0, 8) + ".mtreplay";
  out += "<a class=\"rp\" href=\"/v1/replays/";
  HtmlEscape::Append(out, runId);
  out += "\" download=\"";
  HtmlEscape::Append(out, file);
  out += "\" title=\"";
  HtmlEscape::Append(out, file);
  out += "\">▶";
  // Without `named` the file name appears only as the link's title, which keeps the table's score
  // column narrow.
  if (named) {
    out += ' ';
    HtmlEscape::Append(out, file);
  }
  out += "</a>";
}

}  // namespace mtserver
