#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// What a route answers.
enum class RouteId {
  VersionFile, Health, SignIn, Top, Submit, Me, Players, RenameMe,
  // verified submits: run tickets, replay uploads, their runs, the verified replays (server/runs/RunsApi.h)
  RunTicket, RunUpload, RunState, ReplayFile,
  // the browser game (server/web/PlaySite.h)
  PlayPage, PlayFile,
  // web: the pages for browsers (server/web/WebPages.h)
  WebBoard, WebSearch, WebPlayer, WebAsset, WebIcon
};

/// True for the routes of the web pages, which the Gate hands to WebPages.
constexpr bool IsWebRoute(RouteId id) { return id >= RouteId::WebBoard; }

/// True for the browser game's routes, which the Gate hands to PlaySite.
constexpr bool IsPlayRoute(RouteId id) { return id == RouteId::PlayPage || id == RouteId::PlayFile; }

/// Who may call a route: anyone, or only a player with a valid bearer token.
enum class Access { Public, Player };

/// Which abuse limit a route counts against.
enum class LimitKind { None, SignIn, Submit, Rename, Ticket };

/// One entry of the route table: a method and path shape, who may call it, the limit it
/// counts against and whether it carries a JSON body.
struct Route {
  RouteId id;
  std::string_view method;
  std::string_view shape;  // for the docs and the log: "/v1/leaderboards/{board}/scores"; a {name} segment is any non-empty one
  Access access;
  LimitKind limit;
  bool hasBody;  // a body: JSON, or a replay's bytes for RunUpload
};

/// A request matched against the route table.
struct RouteMatch {
  /// The route, or nullptr when none has this method and path.
  const Route* route = nullptr;
  /// True when some route has this path (so a miss is a wrong method, 405).
  bool pathKnown = false;
  /// The {board} segment of a leaderboard path.
  std::string board;
};

}  // namespace mtserver
