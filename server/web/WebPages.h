#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"
#include "server/web/NameDirectory.h"
#include "server/web/WebTexts.h"

namespace mtserver {

class ReplayIds;

class WebPageFrame;

/// The leaderboard's web pages, for people without the game at hand. They only read:
///   GET /                      the WorldRecords board: ?period=all|week|day, ?page=1..MaxPage (100 a page)
///   GET /search?q=NAME         players whose names hold NAME, by rank
///   GET /p/{player_id}         one player: name, best, rank in each window, when the best was made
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
  static constexpr std::size_t PageRows = 100;
  /// The deepest board page (deeper players are found by name).
  static constexpr std::int64_t MaxPage = 1000;
  /// The most players a search lists.
  static constexpr std::size_t MaxMatches = 50;

  /// Pages over `index`, naming players from `names` (the store answers for ids it lacks), in
  /// the words of `texts`.
  WebPages(const RankIndex& index, Store& store, const NameDirectory& names, const Clock& clock, const WebTexts& texts);

  /// Answers a GET or HEAD of one of the pages' paths.
  void Answer(const HttpRequest& request, HttpResponse& response) const;
  /// Links the browser game from every page's top bar (it is served at /play).
  void LinkPlay() { playLink = true; }
  /// Links each row's and each player's replay where `ids` knows one.
  void ShowReplays(const ReplayIds& ids) { replays = &ids; }

 private:
  struct Asset {
    std::string body;
    std::string contentType;
    std::string etag;
  };

  void Board(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status) const;
  void Search(const HttpRequest& request, const WebPageFrame& frame, std::string& out, int& status) const;
  void Player(std::string_view idText, const WebPageFrame& frame, std::string& out, int& status) const;
  void Missing(const WebPageFrame& frame, std::string& out, int& status, int code) const;
  std::unordered_map<PlayerId, std::string> NamesOf(const std::vector<PlayerId>& ids) const;
  void SendAsset(const HttpRequest& request, HttpResponse& response, const Asset& asset) const;

  const RankIndex& index;
  Store& store;
  const NameDirectory& names;
  const Clock& clock;
  const WebTexts& texts;
  const ReplayIds* replays = nullptr;
  bool playLink = false;
  Asset css;
  Asset js;
  Asset icon;
};

}  // namespace mtserver
