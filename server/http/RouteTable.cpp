/*
 * Matches a method and path against one constant table, segment by segment. Find and AllowedOn
 * walk the table in order and test each shape with Fits, which splits shape and path with Segments
 * and compares them in pairs. Find stops at the first entry that fits in both path and method, so
 * the order decides between overlapping shapes. The route it returns points into the table, which
 * lives as long as the program.
 */
#include "server/http/RouteTable.h"

#include <array>
#include <vector>

namespace mtserver {
namespace {

// Keep the size equal to the number of entries: one entry too many does not compile, but one too
// few leaves a blank Route whose empty shape fits any path without a leading '/'.
constexpr std::array<Route, 19> Routes = {{
    {RouteId::VersionFile, "GET", "/version.txt", Access::Public, LimitKind::None, false},
    {RouteId::Health, "GET", "/healthz", Access::Public, LimitKind::None, false},
    {RouteId::SignIn, "POST", "/v1/auth/device", Access::Public, LimitKind::SignIn, true},
    {RouteId::Top, "GET", "/v1/leaderboards/{board}", Access::Public, LimitKind::None, false},
    {RouteId::Submit, "POST", "/v1/leaderboards/{board}/scores", Access::Player, LimitKind::Submit, true},
    {RouteId::Me, "GET", "/v1/leaderboards/{board}/me", Access::Player, LimitKind::None, false},
    {RouteId::Players, "GET", "/v1/players", Access::Public, LimitKind::None, false},
    {RouteId::RenameMe, "PUT", "/v1/players/me", Access::Player, LimitKind::Rename, true},
    {RouteId::RunTicket, "POST", "/v1/runs/tickets", Access::Player, LimitKind::Ticket, true},
    {RouteId::RunUpload, "POST", "/v1/runs", Access::Player, LimitKind::Submit, true},
    {RouteId::RunState, "GET", "/v1/runs/{run}", Access::Player, LimitKind::None, false},
    {RouteId::ReplayFile, "GET", "/v1/replays/{replay}", Access::Public, LimitKind::None, false},
    // the browser game
    {RouteId::PlayPage, "GET", "/play", Access::Public, LimitKind::None, false},
    {RouteId::PlayFile, "GET", "/play/{file}", Access::Public, LimitKind::None, false},
    // web: read-only pages
    {RouteId::WebBoard, "GET", "/", Access::Public, LimitKind::None, false},
    {RouteId::WebSearch, "GET", "/search", Access::Public, LimitKind::None, false},
    {RouteId::WebPlayer, "GET", "/p/{player}", Access::Public, LimitKind::None, false},
    {RouteId::WebAsset, "GET", "/web/{file}", Access::Public, LimitKind::None, false},
    {RouteId::WebIcon, "GET", "/favicon.ico", Access::Public, LimitKind::None, false},
}};

// Empty segments are kept: "/" gives one empty segment and "/play/" gives "play" and "", so a
// trailing slash makes a different path. A path without a leading '/' gives none and fits no shape
// in the table. The views point into `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  if (path.empty() || path[0] != '/') return segments;
  std::size_t at = 1;
  for (;;) {
    const std::size_t slash = path.find('/', at);
    segments.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return segments;
}

// True when `path` has the route's shape; a {board} segment must be non-empty and goes to `board`.
bool Fits(std::string_view shape, std::string_view path, std::string& board) {
  const auto want = Segments(shape);
  const auto got = Segments(path);
  if (want.size() != got.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].starts_with('{')) {
      if (got[i].empty()) return false;
      if (want[i] == "{board}") board = std::string(got[i]);
    } else if (want[i] != got[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const Route> RouteTable::All() { return Routes; }

RouteMatch RouteTable::Find(std::string_view method, std::string_view path) {
  const std::string_view asked = method == "HEAD" ? "GET" : method;
  RouteMatch match;
  for (const Route& route : Routes) {
    // Fresh for each route, since Fits may fill it and still fail on a later segment:
    // "/v1/leaderboards/x/me" sets it to "x" on the scores shape before "me" differs.
    std::string board;
    if (!Fits(route.shape, path, board)) continue;
    match.pathKnown = true;
    // A wrong method does not end the search: GET "/v1/runs/tickets" fits the POST ticket route
    // first, then matches RunState with "tickets" as its {run}.
    if (route.method == asked) {
      match.route = &route;
      match.board = std::move(board);
      return match;
    }
  }
  return match;
}

std::string RouteTable::AllowedOn(std::string_view path) {
  std::string allowed;
  for (const Route& route : Routes) {
    std::string board;
    if (!Fits(route.shape, path, board)) continue;
    if (!allowed.empty()) allowed += ", ";
    // A path can fit several shapes: "/v1/runs/tickets" gives "POST, GET".
    allowed += route.method;
  }
  return allowed;
}

}  // namespace mtserver
