#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/core/LeaderboardAnswers.h"
#include "server/model/Ids.h"

namespace mtserver {

class ReplayIds;
class WebPageFrame;

/// The pieces of the board that more than one page shows: the table of rows, the search
/// form and the link to a verified run's replay.
class WebBoardTable {
 public:
  /// The rows' table: rank (with its piece), linked name, score (and its replay, where
  /// `replays` knows one).
  static void AppendRows(std::string& out, const WebPageFrame& frame, const std::vector<BoardRow>& rows,
                         const ReplayIds* replays);
  /// The search form, holding `query`.
  static void AppendSearchForm(std::string& out, const WebPageFrame& frame, std::string_view query);
  /// A link to a verified run's replay file (the game plays it with --replay). The file's
  /// name is the link's text, the same in every language; in a row (`named` false) it is a ▶
  /// with the name as its title.
  static void AppendReplayFile(std::string& out, const std::string& runId, bool named);
};

}  // namespace mtserver
