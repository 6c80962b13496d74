#include "server/http/Gate.h"

#include <algorithm>
#include <charconv>

#include "server/core/Leaderboards.h"
#include "server/http/ErrorReply.h"
#include "server/http/RouteTable.h"
#include "server/web/PlaySite.h"
#include "server/web/WebPages.h"

namespace mtserver {
namespace {

// The bearer token of the Authorization header, empty when there is none.
std::string_view BearerToken(const std::string& value) {
  constexpr std::string_view Scheme = "Bearer ";
  if (value.size() <= Scheme.size()) return {};
  for (std::size_t i = 0; i < Scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != std::tolower(static_cast<unsigned char>(Scheme[i]))) {
      return {};
    }
  }
  return std::string_view(value).substr(Scheme.size());
}

void RateLimited(HttpResponse& response, std::int64_t seconds) {
  ErrorReply::Send(response, CoreFailure{CoreError::RateLimited, "too many requests; try again later", seconds, {}});
}

}  // namespace

Gate::Gate(LeaderboardApi& api, const TokenSigner& tokens, const AbuseLimits& limits, const Clock& clock,
           std::size_t bodyLimit)
    : api(api), tokens(tokens), limits(limits), clock(clock), bodyLimit(bodyLimit) {}

bool Gate::ExpectsBody(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

bool Gate::MayWait(const HttpRequest& request) const {
  if (ExpectsBody(request.method) || request.path.starts_with("/v1/runs/") || request.path.starts_with("/v1/replays/")) {
    return true;
  }
  // Ranks from Redis and names from PostgreSQL are a round trip each: the loop must not stand
  // still for them. The version file and the pages' own files read neither.
  return readsElsewhere && request.path != "/version.txt" && !request.path.starts_with("/web/") &&
         request.path != "/favicon.ico";
}

bool Gate::BeforeBody(HttpRequest& request, HttpResponse& response) {
  // Behind a trusted proxy the client is the one it names; from then on (limits, sign-in, the
  // access log) the request's address is the client's.
  request.clientAddress =
      proxied ? clients.Of(request.peerAddress, request.headers.All("X-Forwarded-For")) : request.peerAddress;
  // 1. Size.
  if (ExpectsBody(request.method)) {
    if (request.HasHeader("Transfer-Encoding") || !request.HasHeader("Content-Length")) {
      ErrorReply::Send(response, 411, "length_required", "a body needs a Content-Length");
      // The unread body would be taken for the next request: the client is told to close.
      response.SetHeader("Connection", "close");
      return false;
    }
    const std::string text = request.Header("Content-Length");
    std::uint64_t length = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
      ErrorReply::Send(response, 400, "bad_request", "Content-Length is not a number");
      response.SetHeader("Connection", "close");
      return false;
    }
    // Over the limit, the transport skips the body and answers 413 (HttpServer sets the same
    // limit); within it, the body is read and the gate goes on in Answer. Either way the
    // connection stays in step for its next request.
    return true;
  }
  // No body is read for these methods: one sent anyway would be taken for the next request.
  if (request.HasHeader("Transfer-Encoding") ||
      (request.HasHeader("Content-Length") && request.Header("Content-Length") != "0")) {
    ErrorReply::Send(response, 400, "bad_request", "this method takes no body");
    response.SetHeader("Connection", "close");
    return false;
  }
  return true;
}

void Gate::Answer(const HttpRequest& request, HttpResponse& response) {
  RouteMatch match;
  PlayerId caller = 0;
  if (!Admit(request, response, match, caller)) return;
  if (!ExpectsBody(request.method)) {
    if (match.route->hasBody) {
      ErrorReply::Send(response, 411, "length_required", "this route needs a JSON body");
      return;
    }
    if (IsPlayRoute(match.route->id)) {
      if (play != nullptr) {
        play->Answer(request, response);
      } else {
        ErrorReply::Send(response, 404, "not_found", "no such path");
      }
      return;
    }
    if (IsWebRoute(match.route->id)) {
      if (web != nullptr) {
        web->Answer(request, response);
      } else {
        ErrorReply::Send(response, 404, "not_found", "no such path");
      }
      return;
    }
    api.Answer(match, caller, request, response);
    return;
  }
  if (!match.route->hasBody) {
    ErrorReply::Send(response, 400, "bad_request", "this route takes no body");
    return;
  }
  // The transport reads bodies up to the largest limit (a replay's); each route keeps its own.
  const std::size_t limit = match.route->id == RouteId::RunUpload && replayLimit != 0 ? replayLimit : bodyLimit;
  if (request.body.size() > limit) {
    ErrorReply::Send(response, 413, "payload_too_large", "the body is over the size limit");
    return;
  }
  api.Answer(match, caller, request, response);
}

bool Gate::Admit(const HttpRequest& request, HttpResponse& response, RouteMatch& match, PlayerId& caller) {
  // 2. Route.
  match = RouteTable::Find(request.method, request.path);
  if (match.route == nullptr) {
    if (match.pathKnown) {
      ErrorReply::Send(response, 405, "method_not_allowed", "this path does not take that method");
      response.SetHeader("Allow", RouteTable::AllowedOn(request.path));
    } else {
      ErrorReply::Send(response, 404, "not_found", "no such path");
    }
    return false;
  }
  if (!match.board.empty() && !Leaderboards::KnownBoard(match.board)) {
    ErrorReply::Send(response, 404, "not_found", "no such board");
    return false;
  }
  // 3. Token.
  if (match.route->access == Access::Player) {
    auto player = tokens.Check(BearerToken(request.Header("Authorization")), clock.Now());
    if (!player) {
      ErrorReply::Send(response, 401, "unauthorized", "a valid bearer token is needed; sign in again");
      response.SetHeader("WWW-Authenticate", "Bearer");
      return false;
    }
    caller = *player;
  }
  // 4. Limit, looked at only.
  const Micros now = clock.Now();
  std::optional<std::int64_t> wait;
  if (match.route->limit == LimitKind::Submit) wait = limits.SubmitBlocked(caller, now);
  if (match.route->limit == LimitKind::SignIn) wait = limits.SignInBlocked(request.clientAddress, now);
  if (match.route->limit == LimitKind::Rename) wait = limits.RenameBlocked(caller, now);
  if (match.route->limit == LimitKind::Ticket) wait = limits.TicketBlocked(caller, now);
  if (wait) {
    RateLimited(response, *wait);
    return false;
  }
  return true;
}

}  // namespace mtserver
