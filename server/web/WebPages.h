#pragma once

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"
#include "server/web/WebBoardPage.h"
#include "server/web/NameDirectory.h"
#include "server/web/WebPageNames.h"
#include "server/web/WebPlayerPage.h"
#include "server/web/WebSearchPage.h"
#include "server/web/WebAssets.h"
#include "server/web/WebTexts.h"

namespace mtserver {

class ReplayIds;

/// The leaderboard's web pages, for people without the game at hand. They only read:
///   GET /                      the WorldRecords board (web/WebBoardPage.h)
///   GET /search?q=NAME         players whose names hold NAME, by rank (web/WebSearchPage.h)
///   GET /p/{player_id}         one player (web/WebPlayerPage.h)
///   GET /web/site.css, /web/site.js, /web/icon.svg   our own style sheet, script and icon
/// Every page is whole without its script (tables written here); ?lang= or the lang cookie
/// or Accept-Language picks one of the game's eight languages. Each answer carries a strict
/// Content-Security-Policy (our own origin only, no inline script or style), nosniff and an
/// ETag (304 on If-None-Match). Rows come from the rank index and names from the name cache
/// through the Store (web/NameWatchingStore.h), so a page asks the database nothing once warm.
/// Thread-safe: it holds nothing that changes.
class WebPages {
 public:
  /// Rows per board page.
  static constexpr std::size_t PageRows = WebBoardPage::PageRows;
  /// The deepest board page (deeper players are found by name).
  static constexpr std::int64_t MaxPage = WebBoardPage::MaxPage;
  /// The most players a search lists.
  static constexpr std::size_t MaxMatches = WebSearchPage::MaxMatches;

  /// Pages over `index`, naming players from `names` (the store answers for ids it lacks), in
  /// the words of `texts`.
  WebPages(const RankIndex& index, Store& store, const NameDirectory& names, const Clock& clock, const WebTexts& texts);

  /// Answers a GET or HEAD of one of the pages' paths.
  void Answer(const HttpRequest& request, HttpResponse& response) const;
  /// Links the browser game from every page's top bar (it is served at /play).
  void LinkPlay() { playLink = true; }
  /// Links each row's and each player's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids);

 private:
  const WebTexts& texts;
  bool playLink = false;
  const WebPageNames pageNames;
  const WebAssets assets;
  WebBoardPage board;
  WebSearchPage search;
  WebPlayerPage player;
};

}  // namespace mtserver
