#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "server/core/Leaderboards.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/Route.h"

namespace mtserver {

class ReplayIds;
class RunsApi;
class VerifyPool;

/// The route handlers: each reads its request (JSON body, query), checks its form, calls one
/// Leaderboards function and writes the answer as JSON. A request reaches them only through
/// the Gate, so the path, the size, the token and the early limit check are done.
class LeaderboardApi {
 public:
  /// Handlers over `leaderboards`, serving the version file at `versionPath`.
  LeaderboardApi(Leaderboards& leaderboards, std::string versionPath);

  /// Answers `request` for the route of `match`; `caller` is the token's player (0 on
  /// public routes).
  void Answer(const RouteMatch& match, PlayerId caller, const HttpRequest& request,
              HttpResponse& response);
  /// Serves verified submits through `runs`: the run routes, `replay_id` on rows from `ids`,
  /// `pending` on /me from `pool`; with `verify`, plain non-zero submits are refused (422).
  void AttachRuns(RunsApi& runs, const ReplayIds& ids, const VerifyPool& pool, bool verify);

 private:
  void VersionFile(HttpResponse& response);
  void SignIn(const HttpRequest& request, HttpResponse& response);
  void Submit(const RouteMatch& match, PlayerId caller, const HttpRequest& request, HttpResponse& response);
  void Top(const RouteMatch& match, const HttpRequest& request, HttpResponse& response);
  void Me(const RouteMatch& match, PlayerId caller, const HttpRequest& request, HttpResponse& response);
  void Players(const HttpRequest& request, HttpResponse& response);
  void RenameMe(PlayerId caller, const HttpRequest& request, HttpResponse& response);

  // A top's JSON as last written, with the number of what it shows (its rows, names, next
  // cursor and the replays' version): sent again while that stays the same.
  struct KeptTop {
    std::uint64_t fingerprint = 0;
    std::string body;
  };

  Leaderboards& leaderboards;
  std::string versionPath;
  std::shared_mutex keptTopsLock;  // guards `keptTops`
  std::unordered_map<std::string, std::shared_ptr<const KeptTop>> keptTops;  // by board, period, limit
  RunsApi* runs = nullptr;
  const ReplayIds* replayIds = nullptr;
  const VerifyPool* pool = nullptr;
  bool verify = false;
};

}  // namespace mtserver
