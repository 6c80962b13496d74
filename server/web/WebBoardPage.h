#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/rank/RankIndex.h"
#include "server/web/NameDirectory.h"
#include "server/web/WebPageNames.h"

namespace mtserver {

class ReplayIds;
class WebPageFrame;

/// The WorldRecords board, GET /: ?period=all|week|day, ?page=1..MaxPage, PageRows a page,
/// with the period tabs, the search form and the pager. A page once written is kept with its
/// ETag, per period, page and language, and sent again while what it shows is the same: the
/// same rows (ranks, players, scores) and count in the index, and the same names and replays
/// (their directories' versions). Each request still reads its rows from the index, so a
/// page kept by one server process is right beside others on a shared index. Thread-safe.
class WebBoardPage {
 public:
  /// Rows per page.
  static constexpr std::size_t PageRows = 100;
  /// The deepest page (deeper players are found by name).
  static constexpr std::int64_t MaxPage = 1000;
  /// The most pages kept; past it, the kept pages are let go and kept again as asked.
  static constexpr std::size_t MaxKept = 256;

  /// The board of `index`, named by `names` (whose `directory` tells when names change).
  WebBoardPage(const RankIndex& index, const WebPageNames& names, const NameDirectory& directory, const Clock& clock)
      : index(index), names(names), directory(directory), clock(clock) {}

  /// Writes the page asked for into `out` and its tag into `etag`; a query it cannot read
  /// gives 400, a page past the last 404 (with the missing page in `out` and no tag).
  void Write(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status,
             std::string& etag) const;
  /// Links each row's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids) { replays = &ids; }
  /// How many times a page was written rather than sent as kept (tests).
  std::uint64_t pagesWritten() const { return written.load(std::memory_order_relaxed); }

 private:
  struct Kept {
    std::uint64_t fingerprint = 0;
    std::string body;
    std::string etag;
  };

  const RankIndex& index;
  const WebPageNames& names;
  const NameDirectory& directory;
  const Clock& clock;
  const ReplayIds* replays = nullptr;
  mutable std::shared_mutex keptLock;  // guards `kept`
  mutable std::unordered_map<std::string, std::shared_ptr<const Kept>> kept;
  mutable std::atomic<std::uint64_t> written{0};
};

}  // namespace mtserver
