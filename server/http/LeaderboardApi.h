#pragma once

#include <string>

#include "server/core/Leaderboards.h"
#include "server/http/Route.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace mtserver {

/// The route handlers: each reads its request (JSON body, query), checks its form, calls one
/// Leaderboards function and writes the answer as JSON. A request reaches them only through
/// the Gate, so the path, the size, the token and the early limit check are done.
class LeaderboardApi {
 public:
  /// Handlers over `leaderboards`, serving the version file at `versionPath`.
  LeaderboardApi(Leaderboards& leaderboards, std::string versionPath);

  /// Answers `request` for the route of `match`; `caller` is the token's player (0 on
  /// public routes).
  void Answer(const RouteMatch& match, PlayerId caller, const httplib::Request& request,
              httplib::Response& response);

 private:
  void VersionFile(httplib::Response& response);
  void SignIn(const httplib::Request& request, httplib::Response& response);
  void Submit(const RouteMatch& match, PlayerId caller, const httplib::Request& request, httplib::Response& response);
  void Top(const RouteMatch& match, const httplib::Request& request, httplib::Response& response);
  void Me(const RouteMatch& match, PlayerId caller, const httplib::Request& request, httplib::Response& response);
  void Players(const httplib::Request& request, httplib::Response& response);
  void RenameMe(PlayerId caller, const httplib::Request& request, httplib::Response& response);

  Leaderboards& leaderboards;
  std::string versionPath;
};

}  // namespace mtserver
