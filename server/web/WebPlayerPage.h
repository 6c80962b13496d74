#pragma once

#include <string>
#include <string_view>

#include "server/core/Clock.h"
#include "server/rank/RankIndex.h"
#include "server/web/WebPageNames.h"

namespace mtserver {

class ReplayIds;
class WebPageFrame;

/// GET /p/{player_id}: one player's name, best, rank in each window, when the best was made
/// and the replay of the best. Thread-safe.
class WebPlayerPage {
 public:
  /// Players of `index`, named by `names`.
  WebPlayerPage(const RankIndex& index, const WebPageNames& names, const Clock& clock)
      : index(index), names(names), clock(clock) {}

  /// Writes the page of the player whose id is `idText` into `out`; an id nobody has gives 404.
  void Write(std::string_view idText, const WebPageFrame& frame, std::string& out, int& status) const;
  /// Links the player's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids) { replays = &ids; }

 private:
  const RankIndex& index;
  const WebPageNames& names;
  const Clock& clock;
  const ReplayIds* replays = nullptr;
};

}  // namespace mtserver
