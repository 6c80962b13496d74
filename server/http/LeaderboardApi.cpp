/*
 * Turns a matched route into a call on the leaderboards or the runs API and writes the outcome
 * into the response. Answer picks the handler; a handler passes its input through small parsing
 * helpers, which write the 400 themselves when they refuse something, so the handler only has to
 * return. Pages of rows are written as text by AppendRows, smaller answers as JSON trees. Shared
 * state is the map of kept tops, guarded by its own lock, and the pointers AttachRuns sets, which
 * are read without a lock and so must be in place before requests are answered.
 */
#include "server/http/LeaderboardApi.h"

#include <nlohmann/json.hpp>
#include <xxhash.h>

#include <mutex>

#include "server/config/VersionFile.h"
#include "server/http/ErrorReply.h"
#include "server/http/WholeNumber.h"
#include "server/runs/ReplayIds.h"
#include "server/runs/RunsApi.h"
#include "server/runs/VerifyPool.h"

namespace mtserver {
namespace {

using nlohmann::json;

void SendJson(HttpResponse& response, const json& body) {
  // The status is set here as well as the body, so a handler calls this last, once nothing can
  // fail any more. The replace handler matters: the library's default throws on a string that is
  // not valid UTF-8, while this writes a replacement character and still answers.
  response.status = 200;
  response.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void BadRequest(HttpResponse& response, std::string_view message) {
  ErrorReply::Send(response, 400, "bad_request", message);
}

// The body as a JSON object, or nothing (and a 400 sent) when it is not one.
std::optional<json> ObjectBody(const HttpRequest& request, HttpResponse& response) {
  // The last argument turns exceptions off: bad text, an empty body included, comes back as a
  // discarded value, which has to be tested before the type is.
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    BadRequest(response, "the body is not valid JSON");
    return std::nullopt;
  }
  // Text such as [1] or 5 parses well but has no fields to look up, so it gets its own message.
  if (!body.is_object()) {
    BadRequest(response, "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

// A string field, or nothing (and a 400 sent) when it is missing or not a string.
std::optional<std::string> StringField(const json& body, const char* key, HttpResponse& response) {
  // Only presence and type are checked. An empty string passes, and what it means is left to the
  // Leaderboards call that receives it.
  auto found = body.find(key);
  if (found == body.end() || !found->is_string()) {
    BadRequest(response, std::string(key) + " must be a string");
    return std::nullopt;
  }
  return found->get<std::string>();
}

// A query parameter that may appear once; `present` tells whether it was there.
bool OneParam(const HttpRequest& request, const char* key, std::string& value, bool& present,
              HttpResponse& response) {
  // A repeated key is refused because Param returns a single value and would hide the others. When
  // the key is absent, `value` is left as the caller had it.
  const std::size_t count = request.ParamCount(key);
  present = count > 0;
  if (count > 1) {
    BadRequest(response, std::string(key) + " may be given once");
    return false;
  }
  if (present) value = request.Param(key);
  return true;
}

// Sets `period` on each path that returns true and leaves it unset when it returns false, so
// callers must not read it after a failure. An absent parameter means all time, but "period="
// counts as present and goes to the parser.
bool PeriodParam(const HttpRequest& request, Period& period, HttpResponse& response) {
  std::string text;
  bool present = false;
  if (!OneParam(request, "period", text, present, response)) return false;
  if (!present) {
    period = Period::All;
    return true;
  }
  auto parsed = ParsePeriod(text);
  if (!parsed) {
    BadRequest(response, "period must be all, week or day");
    return false;
  }
  period = *parsed;
  return true;
}

// Both bounds are inclusive, and `fallback` is used without being checked against them. With
// `least` 1, as for "limit", a value of 0 is refused.
bool CountParam(const HttpRequest& request, const char* key, std::size_t least, std::size_t most,
                std::size_t fallback, std::size_t& value, HttpResponse& response) {
  std::string text;
  bool present = false;
  if (!OneParam(request, key, text, present, response)) return false;
  if (!present) {
    value = fallback;
    return true;
  }
  auto parsed = WholeNumber(text, static_cast<std::int64_t>(most));
  if (!parsed || static_cast<std::size_t>(*parsed) < least) {
    BadRequest(response, std::string(key) + " must be a whole number from " + std::to_string(least) + " to " +
                             std::to_string(most));
    return false;
  }
  value = static_cast<std::size_t>(*parsed);
  return true;
}

// `text` as a JSON string, as the JSON library writes it (bytes that are not UTF-8 replaced).
void AppendString(std::string& out, const std::string& text) {
  out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The rows as a JSON array, each with the id of the verified run whose replay reached its
// score (or null), written straight into `out`: a page of fifty rows is the body sent most
// often, and building it as a JSON tree first cost more than everything else of its request.
// The keys come in the order the JSON library writes an object's keys (sorted), so the text
// is the one it would write.
void AppendRows(std::string& out, const std::vector<BoardRow>& rows, const ReplayIds* ids) {
  // The rows' replays under one look at the runs.
  std::vector<std::optional<std::string>> replays;
  // Without attached runs `replays` stays empty, which makes the index test below write null on
  // every row. With them, answer i belongs to row i, so the pairs must be asked in row order.
  if (ids != nullptr) {
    std::vector<std::pair<PlayerId, Score>> asked;
    asked.reserve(rows.size());
    for (const BoardRow& row : rows) asked.emplace_back(row.playerId, row.score);
    replays = ids->FindMany(asked);
  }
  out += '[';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BoardRow& row = rows[i];
    // One row comes out as {"name":"Ann","player_id":7,"rank":1,"replay_id":null,"score":500}. The
    // comma leads each row but the first, so none trails before the closing bracket.
    out += i == 0 ? "{\"name\":" : ",{\"name\":";
    // Names go through the JSON library because quotes, backslashes and control characters need
    // escaping; the numbers can be appended as they are.
    AppendString(out, row.name);
    out += ",\"player_id\":";
    out += std::to_string(row.playerId);
    out += ",\"rank\":";
    out += std::to_string(row.rank);
    out += ",\"replay_id\":";
    if (i < replays.size() && replays[i]) {
      AppendString(out, *replays[i]);
    } else {
      out += "null";
    }
    out += ",\"score\":";
    out += std::to_string(row.score);
    out += '}';
  }
  out += ']';
}

// Takes finished JSON text and copies it into the response, so the caller can still keep its own
// string, as Top does.
void SendJsonText(HttpResponse& response, const std::string& body) {
  response.status = 200;
  response.SetContent(body, "application/json");
}

// The replay of the asking player's own score, or null.
json OwnReplay(const MyPlace& place, PlayerId caller, const ReplayIds* ids) {
  // The score is tested first because it is dereferenced in the lookup. The replay sought is the
  // one for exactly this score, not the player's latest.
  if (!place.score || ids == nullptr) return nullptr;
  std::optional<std::string> replay = ids->Find(caller, *place.score);
  return replay ? json(*replay) : json(nullptr);
}

}  // namespace

// Holds a reference to `leaderboards`, which must therefore outlive this object; the path is
// owned.
LeaderboardApi::LeaderboardApi(Leaderboards& leaderboards, std::string versionPath)
    : leaderboards(leaderboards), versionPath(std::move(versionPath)) {}

// Stores addresses without taking ownership, so all three objects must outlive the handlers. Until
// this is called the pointers are null and `verify` is false: run routes answer 404, replay ids
// and pending are null, and plain submits are accepted.
void LeaderboardApi::AttachRuns(RunsApi& runsApi, const ReplayIds& ids, const VerifyPool& verifyPool, bool verifying) {
  runs = &runsApi;
  replayIds = &ids;
  pool = &verifyPool;
  verify = verifying;
}

void LeaderboardApi::Answer(const RouteMatch& match, PlayerId caller, const HttpRequest& request,
                            HttpResponse& response) {
  switch (match.route->id) {
    case RouteId::VersionFile: return VersionFile(response);
    case RouteId::Health: return SendJson(response, {{"status", "ok"}});
    case RouteId::SignIn: return SignIn(request, response);
    case RouteId::Top: return Top(match, request, response);
    case RouteId::Submit: return Submit(match, caller, request, response);
    case RouteId::Me: return Me(match, caller, request, response);
    case RouteId::Players: return Players(request, response);
    case RouteId::RenameMe: return RenameMe(caller, request, response);
    case RouteId::RunTicket:
    case RouteId::RunUpload:
    case RouteId::RunState:
    case RouteId::ReplayFile:
      // One null test covers the four run routes, so the calls below can dereference `runs`. A
      // server without runs answers as if these paths did not exist.
      if (runs == nullptr) return ErrorReply::Send(response, 404, "not_found", "no such path");
      if (match.route->id == RouteId::RunTicket) return runs->Ticket(caller, request, response);
      if (match.route->id == RouteId::RunUpload) return runs->Upload(caller, request, response);
      if (match.route->id == RouteId::RunState) return runs->Status(caller, request, response);
      return runs->Replay(request, response);
    case RouteId::PlayPage:
    case RouteId::PlayFile: return;  // the Gate gives these to PlaySite
    case RouteId::WebBoard:
    case RouteId::WebSearch:
    case RouteId::WebPlayer:
    case RouteId::WebAsset:
    case RouteId::WebIcon: return;  // the Gate gives these to WebPages
  }
}

void LeaderboardApi::VersionFile(HttpResponse& response) {
  // This class keeps no copy of the file's text; each request asks for it again.
  auto body = VersionFile::Read(versionPath);
  if (!body) {
    ErrorReply::Send(response, 404, "not_found", "the version file is missing");
    return;
  }
  response.status = 200;
  response.SetContent(std::move(*body), "text/plain; charset=utf-8");
}

void LeaderboardApi::SignIn(const HttpRequest& request, HttpResponse& response) {
  auto body = ObjectBody(request, response);
  // An empty result means the 400 is already written, so returning at once keeps that reply from
  // being overwritten. The same holds for the two fields below.
  if (!body) return;
  auto secret = StringField(*body, "device_secret", response);
  if (!secret) return;
  auto name = StringField(*body, "name", response);
  if (!name) return;
  // Passes the client's address, not the peer's: behind a proxy the peer is the proxy itself, the
  // same for all its clients.
  auto answer = leaderboards.SignIn(*secret, *name, request.clientAddress);
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  const SignInAnswer& signIn = answer.Value();
  SendJson(response, {{"player_id", signIn.playerId},
                      {"name", signIn.name},
                      {"token", signIn.token},
                      {"expires_in", signIn.expiresIn}});
}

void LeaderboardApi::Submit(const RouteMatch& match, PlayerId caller, const HttpRequest& request,
                            HttpResponse& response) {
  auto body = ObjectBody(request, response);
  if (!body) return;
  auto score = body->find("score");
  // Whole numbers only: 12.0, "12" and true are refused, as is anything past the range.
  if (score == body->end() || !(score->is_number_integer() || score->is_number_unsigned())) {
    return BadRequest(response, "score must be a whole number from 0 to 1000000000");
  }
  // The parser keeps non-negative literals as unsigned and negative ones as signed, so each is
  // compared in its own type. 18446744073709551615 is thus compared at full size instead of
  // turning into -1. A literal too big for 64 bits becomes a floating number and is refused above.
  if (score->is_number_unsigned() ? score->get<std::uint64_t>() > static_cast<std::uint64_t>(MaxScore)
                                  : (score->get<std::int64_t>() < 0 || score->get<std::int64_t>() > MaxScore)) {
    return BadRequest(response, "score must be a whole number from 0 to 1000000000");
  }
  // A verifying server ranks a score only through the replay that reached it; 0 ranks
  // nothing above anyone, so it needs none.
  if (verify && score->get<std::int64_t>() != 0) {
    return ErrorReply::Send(response, 422, "replay_required",
                            "this server ranks only scores it has played again: upload the game's replay to /v1/runs");
  }
  auto answer = leaderboards.Submit(caller, match.board, score->get<std::int64_t>());
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  const SubmitAnswer& submitted = answer.Value();
  SendJson(response, {{"best", submitted.best}, {"rank", submitted.rank}, {"improved", submitted.improved}});
}

void LeaderboardApi::Top(const RouteMatch& match, const HttpRequest& request, HttpResponse& response) {
  Period period;
  std::size_t limit = 0;
  std::string cursor;
  bool cursorPresent = false;
  // The checks stop at the first failure, so just one 400 is written, and past this point all
  // three values are set.
  if (!PeriodParam(request, period, response) ||
      !CountParam(request, "limit", 1, Leaderboards::MaxLimit, 50, limit, response) ||
      !OneParam(request, "cursor", cursor, cursorPresent, response)) {
    return;
  }
  // Leaderboards::Top gets an empty string when no cursor was sent, so an empty one sent by the
  // client would otherwise be taken for a request for the first page.
  if (cursorPresent && cursor.empty()) return BadRequest(response, "cursor is not one this server gave");
  auto answer = leaderboards.Top(match.board, period, limit, cursor);
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  const BoardPage& page = answer.Value();
  // The top itself (no cursor) is asked for again and again: its JSON is kept while what it
  // shows stays the same.
  std::uint64_t fingerprint = 0;
  std::string key;
  if (!cursorPresent) {
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    // The version is read before the replay ids are looked up. If it moves on in between, the text
    // is kept under the older number, and the next request hashes the newer one and builds it
    // again.
    const std::uint64_t replaysVersion = replayIds != nullptr ? replayIds->Version() : 0;
    XXH3_64bits_update(state, &replaysVersion, sizeof replaysVersion);
    for (const BoardRow& row : page.entries) {
      // The values are copied into a plain array because a row itself holds a string, whose bytes
      // in memory are not its text. The name's length goes in ahead of the name, so the hash also
      // fixes where the name ends and the next row begins.
      const std::int64_t numbers[] = {row.rank, row.playerId, row.score, static_cast<std::int64_t>(row.name.size())};
      XXH3_64bits_update(state, numbers, sizeof numbers);
      XXH3_64bits_update(state, row.name.data(), row.name.size());
    }
    if (page.nextCursor) XXH3_64bits_update(state, page.nextCursor->data(), page.nextCursor->size());
    fingerprint = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    key = std::string(match.board) + '|' + std::string(PeriodName(period)) + '|' + std::to_string(limit);
    // Readers share the lock while the body is copied out. The guard ends with this block, which
    // it must: taking the exclusive lock further down while still holding the shared one would
    // deadlock.
    std::shared_lock guard(keptTopsLock);
    auto kept = keptTops.find(key);
    // The page was already fetched from the leaderboards, so a hit saves only the replay lookup
    // and the JSON writing, and a changed row shows up at once. On a mismatch the entry is
    // replaced below.
    if (kept != keptTops.end() && kept->second->fingerprint == fingerprint) return SendJsonText(response, kept->second->body);
  }
  std::string body = "{\"entries\":";
  // A size estimate to avoid regrowing, not a limit: 50 rows reserve 64 + 96 * 50 = 4864 bytes.
  body.reserve(64 + 96 * page.entries.size());
  AppendRows(body, page.entries, replayIds);
  body += ",\"next_cursor\":";
  if (page.nextCursor) {
    AppendString(body, *page.nextCursor);
  } else {
    body += "null";
  }
  body += '}';
  SendJsonText(response, body);
  // The key is filled only when no cursor was sent, and then holds at least its separators, so an
  // empty key marks a later page, which is not kept.
  if (key.empty()) return;
  auto made = std::make_shared<KeptTop>(KeptTop{fingerprint, std::move(body)});
  std::unique_lock guard(keptTopsLock);
  // Bounds the map at 64 entries: a new key arriving at 64 clears them all and is stored alone,
  // while a key already present is just replaced. Cleared tops are rebuilt when next asked for.
  if (keptTops.size() >= 64 && keptTops.find(key) == keptTops.end()) keptTops.clear();  // windows that ended
  keptTops[key] = std::move(made);
}

void LeaderboardApi::Me(const RouteMatch& match, PlayerId caller, const HttpRequest& request,
                        HttpResponse& response) {
  Period period;
  std::size_t around = 0;
  if (!PeriodParam(request, period, response) ||
      !CountParam(request, "around", 0, Leaderboards::MaxAround, 5, around, response)) {
    return;
  }
  auto answer = leaderboards.Me(caller, match.board, period, around);
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  const MyPlace& place = answer.Value();
  // The player's own best run still being checked, when it would raise the score shown.
  json pending = nullptr;
  if (pool != nullptr) {
    // With 500 shown, an undecided run of 700 is reported and one of 400 is not. A player without
    // a score in this period gets any undecided run the pool returns.
    if (auto run = pool->BestUndecided(caller, match.board); run && (!place.score || run->score > *place.score)) {
      pending = {{"run_id", run->id}, {"score", run->score}};
    }
  }
  // Keys in the order the JSON library writes them, as for the rows.
  std::string body = "{\"entries\":";
  body.reserve(160 + 96 * place.entries.size());
  AppendRows(body, place.entries, replayIds);
  body += ",\"pending\":";
  body += pending.dump(-1, ' ', false, json::error_handler_t::replace);
  body += ",\"rank\":";
  // Rank and score are tested separately, and each is written as null when absent, so the keys are
  // present in every answer.
  body += place.rank ? std::to_string(*place.rank) : "null";
  body += ",\"replay_id\":";
  body += OwnReplay(place, caller, replayIds).dump(-1, ' ', false, json::error_handler_t::replace);
  body += ",\"score\":";
  body += place.score ? std::to_string(*place.score) : "null";
  body += '}';
  SendJsonText(response, body);
}

void LeaderboardApi::Players(const HttpRequest& request, HttpResponse& response) {
  std::string text;
  bool present = false;
  if (!OneParam(request, "ids", text, present, response)) return;
  // Tells a missing parameter from an empty one; the loop below always reads at least one piece of
  // the text.
  if (!present) return BadRequest(response, "ids must list 1 to 100 player ids");
  std::vector<PlayerId> ids;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    // For "7,12" the first comma is at 1, giving "7", and `at` becomes 2; no comma follows, so the
    // rest, "12", is the last piece. After a trailing comma `at` equals the text's length, which
    // substr accepts and returns as an empty piece.
    auto id = WholeNumber(std::string_view(text).substr(at, comma == std::string::npos ? std::string::npos : comma - at),
                          std::numeric_limits<std::int64_t>::max());
    // The count is tested before the push, so the list never grows past MaxIds and a long query
    // stops at the first id too many. Repeated ids are passed on as given.
    if (!id || *id == 0 || ids.size() == Leaderboards::MaxIds) {
      return BadRequest(response, "ids must list 1 to 100 player ids, separated by commas");
    }
    ids.push_back(*id);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  auto answer = leaderboards.Players(ids);
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  // Starts as an explicit array so that an answer without players is written as [] and not as
  // null.
  json players = json::array();
  for (const PlayerName& player : answer.Value()) players.push_back({{"player_id", player.playerId}, {"name", player.name}});
  SendJson(response, {{"players", players}});
}

void LeaderboardApi::RenameMe(PlayerId caller, const HttpRequest& request, HttpResponse& response) {
  auto body = ObjectBody(request, response);
  if (!body) return;
  auto name = StringField(*body, "name", response);
  if (!name) return;
  auto answer = leaderboards.Rename(caller, *name);
  if (!answer.Ok()) return ErrorReply::Send(response, answer.Failure());
  // The name comes from the result of Rename, not from the request's body, so the client sees what
  // the leaderboards returned.
  SendJson(response, {{"player_id", answer.Value().playerId}, {"name", answer.Value().name}});
}

}  // namespace mtserver
