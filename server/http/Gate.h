#pragma once

#include <cstddef>

#include "server/auth/TokenSigner.h"
#include "server/core/Clock.h"
#include "server/http/ClientAddress.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/LeaderboardApi.h"
#include "server/limits/AbuseLimits.h"

namespace mtserver {

class PlaySite;
class WebPages;

/// The one gate every request passes before any handler, in a fixed order (as Redis's
/// processCommand does lookup, arity and auth before a command runs):
///   1. size: a body needs a Content-Length (no chunked bodies; 411) of at most the body
///      limit (413 — the transport skips such a body and answers, so the connection stays
///      usable); a method without a body may not carry one (400);
///   2. route: a path and method in the RouteTable, and a known board (404, 405) — so a
///      route is public only when its table entry says so;
///   3. token: a valid bearer token on player routes (401);
///   4. limit: a caller already over its limit is refused (429) before its body is parsed;
///      the request counts against the limit only later, once its body passed every check;
///   5. then the route's handler.
/// The transport calls BeforeBody once the headers are in (step 1, and the client's address
/// behind a trusted proxy), reads the body when it passed (at most the largest limit, so the
/// connection stays in step whatever is refused), then calls Answer for steps 2 to 5.
class Gate {
 public:
  /// A gate in front of `api`, checking tokens with `tokens` and peeking at `limits`.
  Gate(LeaderboardApi& api, const TokenSigner& tokens, const AbuseLimits& limits, const Clock& clock,
       std::size_t bodyLimit);

  /// Step 1, once the headers are in; sets the request's client address. True when the
  /// request goes on (its body read, then Answer); false when `response` holds the refusal
  /// (with "Connection: close" when an unread body would be taken for the next request).
  bool BeforeBody(HttpRequest& request, HttpResponse& response);
  /// Steps 2 to 5, once the body is in: the refusal, or the route's answer, in `response`.
  void Answer(const HttpRequest& request, HttpResponse& response);
  /// True for the methods whose requests carry a body (POST, PUT, PATCH, DELETE).
  static bool ExpectsBody(std::string_view method);
  /// True when answering `request` may wait long (a write made durable, a long poll for a
  /// run, a replay read from the store, and any read when reads go to other processes): the
  /// transport answers it away from its event loop. Reads from a rank index in memory and the
  /// name cache answer at once.
  bool MayWait(const HttpRequest& request) const;
  /// Says that reads go to other processes (ranks in Redis, names in PostgreSQL): each is a
  /// round trip to wait for.
  void ReadsGoElsewhere() { readsElsewhere = true; }
  /// Takes each request's client address through `addresses` (trusted proxies) before anything
  /// else looks at it; without it the peer is the client.
  void TakeClientsFrom(ClientAddress addresses) {
    clients = std::move(addresses);
    proxied = true;
  }
  /// Hands the web routes to `pages` (without it they are 404).
  void ServeWeb(const WebPages& pages) { web = &pages; }
  /// Hands the browser game's routes to `site` (without it they are 404).
  void ServePlay(const PlaySite& site) { play = &site; }
  /// Lets replay uploads (POST /v1/runs) have bodies of up to `bytes` (HttpServer must read that much).
  void LimitReplays(std::size_t bytes) { replayLimit = bytes; }

 private:
  // Steps 2 to 4: false (and the refusal sent) when the request may not go on.
  bool Admit(const HttpRequest& request, HttpResponse& response, RouteMatch& match, PlayerId& caller);

  LeaderboardApi& api;
  const TokenSigner& tokens;
  const AbuseLimits& limits;
  const Clock& clock;
  std::size_t bodyLimit;
  std::size_t replayLimit = 0;
  const WebPages* web = nullptr;
  const PlaySite* play = nullptr;
  bool readsElsewhere = false;
  ClientAddress clients;
  bool proxied = false;
};

}  // namespace mtserver
