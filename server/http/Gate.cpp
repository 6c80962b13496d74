#include "server/http/Gate.h"

#include <algorithm>
#include <charconv>

#include "server/core/Leaderboards.h"
#include "server/http/ErrorReply.h"
#include "server/http/RouteTable.h"
#include "server/web/WebPages.h"

namespace mtserver {
namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

bool ExpectsBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

// The bearer token of the Authorization header, empty when there is none.
std::string_view BearerToken(const httplib::Request& request) {
  auto found = request.headers.find("Authorization");
  if (found == request.headers.end()) return {};
  std::string_view value = found->second;
  constexpr std::string_view Scheme = "Bearer ";
  if (value.size() <= Scheme.size()) return {};
  for (std::size_t i = 0; i < Scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != std::tolower(static_cast<unsigned char>(Scheme[i]))) {
      return {};
    }
  }
  return value.substr(Scheme.size());
}

void RateLimited(httplib::Response& response, std::int64_t seconds) {
  ErrorReply::Send(response, CoreFailure{CoreError::RateLimited, "too many requests; try again later", seconds, {}});
}

}  // namespace

Gate::Gate(LeaderboardApi& api, const TokenSigner& tokens, const AbuseLimits& limits, const Clock& clock,
           std::size_t bodyLimit)
    : api(api), tokens(tokens), limits(limits), clock(clock), bodyLimit(bodyLimit) {}

HandlerResponse Gate::PreRoute(const httplib::Request& request, httplib::Response& response) {
  // httplib would pack a JSON answer with brotli at its slowest setting when the client
  // accepts it: about 22 ms of CPU for a 100-row page the server writes in well under one,
  // to save a few KB the game never asks to save (it sends no Accept-Encoding). So every
  // answer goes out as written. The request is httplib's own object, handed over as const.
  const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
  // Behind a trusted proxy the client is the one it names; from then on (limits, sign-in, the
  // access log) the request's address is the client's.
  if (proxied) {
    std::vector<std::string> forwardedFor;
    const std::size_t count = request.get_header_value_count("X-Forwarded-For");
    for (std::size_t i = 0; i < count; ++i) forwardedFor.push_back(request.get_header_value("X-Forwarded-For", i));
    const_cast<httplib::Request&>(request).remote_addr = clients.Of(request.remote_addr, forwardedFor);
  }
  // 1. Size.
  if (ExpectsBody(request.method)) {
    if (request.has_header("Transfer-Encoding") || !request.has_header("Content-Length")) {
      ErrorReply::Send(response, 411, "length_required", "a body needs a Content-Length");
      // The unread body would be taken for the next request: the client is told to close.
      response.set_header("Connection", "close");
      return HandlerResponse::Handled;
    }
    const std::string& text = request.get_header_value("Content-Length");
    std::uint64_t length = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
      ErrorReply::Send(response, 400, "bad_request", "Content-Length is not a number");
      response.set_header("Connection", "close");
      return HandlerResponse::Handled;
    }
    // Over the limit, httplib skips the body and answers 413 (HttpServer sets the same
    // limit); within it, httplib reads the body and the gate goes on in AfterBody. Either
    // way the connection stays in step for its next request.
    return HandlerResponse::Unhandled;
  }
  // httplib reads no body for these methods: one sent anyway would be taken for the next request.
  if (request.has_header("Transfer-Encoding") ||
      (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0")) {
    ErrorReply::Send(response, 400, "bad_request", "this method takes no body");
    response.set_header("Connection", "close");
    return HandlerResponse::Handled;
  }
  RouteMatch match;
  PlayerId caller = 0;
  if (!Admit(request, response, match, caller)) return HandlerResponse::Handled;
  if (match.route->hasBody) {
    ErrorReply::Send(response, 411, "length_required", "this route needs a JSON body");
    return HandlerResponse::Handled;
  }
  if (IsWebRoute(match.route->id)) {
    if (web != nullptr) {
      web->Answer(request, response);
    } else {
      ErrorReply::Send(response, 404, "not_found", "no such path");
    }
    return HandlerResponse::Handled;
  }
  api.Answer(match, caller, request, response);
  return HandlerResponse::Handled;
}

void Gate::AfterBody(const httplib::Request& request, httplib::Response& response) {
  RouteMatch match;
  PlayerId caller = 0;
  if (!Admit(request, response, match, caller)) return;
  if (!match.route->hasBody) {
    ErrorReply::Send(response, 400, "bad_request", "this route takes no body");
    return;
  }
  // httplib reads bodies up to the largest limit (a replay's); each route keeps its own.
  const std::size_t limit = match.route->id == RouteId::RunUpload && replayLimit != 0 ? replayLimit : bodyLimit;
  if (request.body.size() > limit) {
    ErrorReply::Send(response, 413, "payload_too_large", "the body is over the size limit");
    return;
  }
  api.Answer(match, caller, request, response);
}

bool Gate::Admit(const httplib::Request& request, httplib::Response& response, RouteMatch& match, PlayerId& caller) {
  // 2. Route.
  match = RouteTable::Find(request.method, request.path);
  if (match.route == nullptr) {
    if (match.pathKnown) {
      ErrorReply::Send(response, 405, "method_not_allowed", "this path does not take that method");
      response.set_header("Allow", RouteTable::AllowedOn(request.path));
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
    auto player = tokens.Check(BearerToken(request), clock.Now());
    if (!player) {
      ErrorReply::Send(response, 401, "unauthorized", "a valid bearer token is needed; sign in again");
      response.set_header("WWW-Authenticate", "Bearer");
      return false;
    }
    caller = *player;
  }
  // 4. Limit, looked at only.
  const Micros now = clock.Now();
  std::optional<std::int64_t> wait;
  if (match.route->limit == LimitKind::Submit) wait = limits.SubmitBlocked(caller, now);
  if (match.route->limit == LimitKind::SignIn) wait = limits.SignInBlocked(request.remote_addr, now);
  if (wait) {
    RateLimited(response, *wait);
    return false;
  }
  return true;
}

}  // namespace mtserver
