/*
 * Signs the player in to a leaderboard server with a secret kept on the device, then submits
 * scores and replays and reads ranks, pages and names over HTTP. Calls that need the sign-in token
 * wait in queue_, and Pump sends them one at a time; public reads go straight to the client. A
 * score with a replay becomes a Run: SubmitRun uploads it, AskRun polls for the verdict, EndRun
 * closes it, and ticketed runs the server did not get wait in the outbox. BeginFrame drives what
 * is timed: sign-in retries, kept runs and timers_. Posted work and HTTP answers do nothing once
 * alive_ is gone.
 */
#include "services/HttpLeaderboardService.h"

#include <cctype>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "net/HttpClient.h"
#include "services/ReplaySource.h"
#include "store/Hmac.h"
#include "store/SecurePreferenceStore.h"
#include "store/StoreSecret.h"

namespace mt {
namespace {

using json = nlohmann::json;

// The server pages at most this many rows per request.
constexpr int kPageLimit = 100;

// Two lowercase digits a byte, high half first, so the byte 0x2F becomes "2f". EnsureSecret relies
// on this doubling when it checks a stored secret's length.
std::string Hex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 15]);
  }
  return text;
}

// Percent-encodes all but the unreserved characters of a URL (letters, digits, - . _ ~).
std::string Escape(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned char because isalnum takes no negative values and the shifts below must give
  // an index from 0 to 15. A letter outside ASCII is escaped byte by byte, so a two-byte one
  // becomes two %XX groups.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

// AllTime leaves the switch and shares the last return with any value outside the enum.
const char* PeriodOf(LeaderboardQuery::TimeSpan span) {
  switch (span) {
    case LeaderboardQuery::TimeSpan::Week: return "week";
    case LeaderboardQuery::TimeSpan::Today: return "day";
    case LeaderboardQuery::TimeSpan::AllTime: break;
  }
  return "all";
}

// A player id as text, whether the server sends it as a string or a number.
std::string IdText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  // A fraction, null or other type gives an empty id, which FinishSignIn takes as a failed sign-in
  // and LoadUsers skips.
  return {};
}

// The body as JSON; a discarded value when it is not JSON.
json Parse(const std::string& body) { return json::parse(body, nullptr, /*allow_exceptions=*/false); }

// A missing key or a value that is not a number gives the fallback. A fraction is cut toward zero,
// so 12.9 reads as 12.
long LongAt(const json& object, const char* key, long fallback = 0) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  return it->is_number_float() ? static_cast<long>(it->get<double>()) : it->get<long>();
}

// Missing, null and non-string values all come back empty, so callers need only the one check.
std::string TextAt(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads score rows; rows that are not objects with a numeric rank and score are skipped.
std::vector<LeaderboardEntry> EntriesOf(const json& rows) {
  std::vector<LeaderboardEntry> entries;
  if (!rows.is_array()) return entries;
  for (const json& row : rows) {
    // contains has to come before [], since reading a missing key of a const json object through
    // [] is undefined.
    if (!row.is_object() || !row.contains("rank") || !row["rank"].is_number() || !row.contains("score") ||
        !row["score"].is_number()) {
      continue;
    }
    LeaderboardEntry entry;
    entry.rank = static_cast<int>(LongAt(row, "rank"));
    entry.value = LongAt(row, "score");
    entry.formattedValue = std::to_string(entry.value);
    entry.userId = row.contains("player_id") ? IdText(row["player_id"]) : std::string();
    entry.userName = TextAt(row, "name");
    entry.replayId = TextAt(row, "replay_id");
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Turns an HTTP outcome into the leaderboard's terms.
LeaderboardStatus StatusOf(const HttpResult& result) {
  // The order of the tests matters: the specific statuses are picked out first, and what is left
  // at the end counts as Rejected, which no caller retries.
  if (result.ok()) return {true, LeaderboardError::None, ""};
  // Failures other than an HTTP status count as Network, including the HttpError::Other that
  // StartSignIn makes up when it has no secret.
  if (result.error != HttpError::HttpStatus) return {false, LeaderboardError::Network, result.message};
  // The server's own account of the refusal, when it gave one.
  std::string message = "the server answered " + std::to_string(result.status);
  json body = Parse(result.body);
  if (body.is_object()) {
    std::string code = TextAt(body, "error"), text = TextAt(body, "message");
    // A 409 with error "name_taken" and message "in use" reads "the server answered 409:
    // name_taken (in use)"; with no message the brackets are left out.
    if (!code.empty() || !text.empty()) message += ": " + code + (text.empty() ? "" : " (" + text + ")");
  }
  if (result.status == 429) {
    LeaderboardStatus status{false, LeaderboardError::RateLimited, message};
    // At least 1 s when the server names no wait, so that a retry is never due in the same
    // instant.
    status.retryAfterSeconds = result.retryAfterSeconds > 0 ? result.retryAfterSeconds : 1;
    return status;
  }
  if (result.status == 401) return {false, LeaderboardError::NotLoggedIn, message};
  // The 409 here and the 422 below get their own error only with the matching code in the body;
  // with another code they fall through to Rejected.
  if (result.status == 409 && body.is_object() && TextAt(body, "error") == "name_taken") {
    return {false, LeaderboardError::NameTaken, message};
  }
  if (result.status == 422 && body.is_object() && TextAt(body, "error") == "replay_required") {
    return {false, LeaderboardError::ReplayRequired, message};
  }
  if (result.status >= 500) {
    LeaderboardStatus status{false, LeaderboardError::Unavailable, message};
    // Passed on as it is, zero included: EndRun sends an upload again after a 5xx only when the
    // server named a wait.
    status.retryAfterSeconds = result.retryAfterSeconds;
    return status;
  }
  return {false, LeaderboardError::Rejected, message};
}

// The answer for calls that fail here without being sent. SubmitRun counts its NotLoggedIn among
// the failures that put a ticketed run in the outbox.
LeaderboardStatus NotSignedIn() {
  return {false, LeaderboardError::NotLoggedIn, "not signed in to the leaderboard server"};
}

}  // namespace

// Needs a live Application, which supplies the data folder and, when client is null, the
// HttpClient. Trailing slashes are cut from the server address because the paths added later start
// with one.
HttpLeaderboardService::HttpLeaderboardService(HttpLeaderboardSettings settings, HttpClient* client)
    : settings_(std::move(settings)),
      client_(client),
      outbox_(Application::Current().config().dataDir.empty() ? std::string()
                                                               : Application::Current().config().dataDir + "/outbox") {
  while (!settings_.serverUrl.empty() && settings_.serverUrl.back() == '/') settings_.serverUrl.pop_back();
  if (!client_) client_ = &Application::Current().Get<HttpClient>();
  retryWait_ = settings_.firstRetrySeconds;
  // A store already made learns its secrets now; one made later, at the service's first use of it.
  if (Application::Current().Find<SecurePreferenceStore>()) Store();
}

SecurePreferenceStore& HttpLeaderboardService::Store() const {
  // The sign-in secret (and the name that goes with it) never leave the device in a replay.
  auto& store = Application::Current().Get<SecurePreferenceStore>();
  // Both keys are marked at each fetch, so no read or write made through Store() can come before
  // the marks.
  store.MarkSecret(secretKey);
  store.MarkSecret(nameKey);
  return store;
}

HttpLeaderboardService::~HttpLeaderboardService() = default;

// Token life, retry waits and timers are all measured on this one clock, so a clock given in the
// settings moves them together.
double HttpLeaderboardService::Now() const { return settings_.clock ? settings_.clock() : Time::unscaledTime(); }

template <class F>
void HttpLeaderboardService::Later(F work) {
  // The work usually captures this, and the weak token is what tells it the service is gone.
  // Posting it also means that a callback runs after the method that asked for it has returned.
  std::weak_ptr<bool> token = alive_;
  Application::Current().mainThread().Post([token, work = std::move(work)]() mutable {
    if (token.lock()) work();
  });
}

template <class F>
std::function<void(HttpResult)> HttpLeaderboardService::Guarded(F work) {
  // The same check as in Later, for answers: a request can outlive the service, and its handler
  // must then not touch this.
  std::weak_ptr<bool> token = alive_;
  return [token, work = std::move(work)](HttpResult result) mutable {
    if (token.lock()) work(result);
  };
}

// The first matching alias wins, and a name without one passes unchanged. Submit, SubmitRun and
// LoadPages expect a name already translated here, while LoadMe translates its own.
std::string HttpLeaderboardService::BoardOf(std::string_view board) const {
  for (const auto& [alias, name] : settings_.boardAliases) {
    if (alias == board) return name;
  }
  return std::string(board);
}

// Zero can mean signed in, signing in now, never tried or due already; a positive value is the
// wait left before BeginFrame tries again.
double HttpLeaderboardService::secondsToNextAttempt() const {
  if (IsLoggedIn() || signingIn_ || !attemptsStarted_) return 0;
  return std::max(0.0, nextAttemptAt_ - Now());
}

// ---- Sign-in ----

std::string HttpLeaderboardService::EnsureSecret() {
  SecurePreferenceStore& store = Store();
  std::string secret = store.GetString(secretKey, "");
  // Hex writes two characters a byte, so another length, the empty default included, is no whole
  // secret and a new one is made in its place.
  if (secret.size() == 2 * StoreSecret::size) return secret;
  auto bytes = StoreSecret::Generate();
  // Nothing is stored in this case, and StartSignIn turns the empty string into a failed sign-in.
  if (!bytes) return {};
  secret = Hex(*bytes);
  Hmac::Wipe(*bytes);
  store.SetString(secretKey, secret);
  Log::Info("Leaderboard: made this device's sign-in secret");
  return secret;
}

// Callers that come while a sign-in is running only add their callback; FinishSignIn answers them
// all with the one outcome.
void HttpLeaderboardService::LogIn(std::function<void(bool)> onDone) {
  if (IsLoggedIn()) {
    // Answered through Later and not on the spot, so onDone does not run inside the caller's own
    // call.
    if (onDone) Later([onDone = std::move(onDone)] { onDone(true); });
    return;
  }
  if (onDone) logInCallbacks_.push_back(std::move(onDone));
  StartSignIn();
}

void HttpLeaderboardService::AuthenticateLocalUser(std::function<void(bool)> onDone) { LogIn(std::move(onDone)); }

// One sign-in at a time. It is reached from LogIn, from BeginFrame when a retry is due, and from
// the request pump when the token has run out or was refused.
void HttpLeaderboardService::StartSignIn() {
  if (signingIn_) return;
  std::string secret = EnsureSecret();
  if (secret.empty()) {
    Log::Error("Leaderboard: no device secret could be made; signing in is not possible");
    // Goes through FinishSignIn like a server's refusal, so waiting calls and log-in callbacks
    // still get an answer. It is posted, so signingIn_ is already set below when FinishSignIn
    // clears it.
    Later([this] {
      HttpResult none;
      none.error = HttpError::Other;
      none.message = "no device secret";
      FinishSignIn(none);
    });
    signingIn_ = true;
    return;
  }
  signingIn_ = true;
  // Lets BeginFrame retry by itself from now on; before a first attempt it does not sign in
  // unasked.
  attemptsStarted_ = true;
  if (playerName_.empty()) playerName_ = Store().GetString(nameKey, "");
  // "Player" is sent as a placeholder only. playerName_ itself stays empty, which is how
  // FinishSignIn knows that no name has been chosen yet.
  json body = {{"device_secret", secret}, {"name", playerName_.empty() ? std::string("Player") : playerName_}};
  // The JSON has its own copy by now, so this one can go at once.
  Hmac::Wipe(secret);
  HttpRequest request;
  request.method = "POST";
  request.url = settings_.serverUrl + "/v1/auth/device";
  request.body = body.dump();
  HttpOptions options;
  options.timeoutSeconds = settings_.requestTimeoutSeconds;
  client_->Send(std::move(request), Guarded([this](const HttpResult& result) { FinishSignIn(result); }), options);
  // Must come after dump, which still needs the secret for the request body. get_ref reaches the
  // string inside the JSON itself; a plain get would wipe a fresh copy and leave the original.
  Hmac::Wipe(body["device_secret"].get_ref<std::string&>());
}

void HttpLeaderboardService::FinishSignIn(const HttpResult& result) {
  // Cleared first, because Pump, which SendName also reaches, sends nothing while it is set.
  signingIn_ = false;
  LeaderboardStatus status = StatusOf(result);
  json body = result.ok() ? Parse(result.body) : json();
  std::string token = body.is_object() ? TextAt(body, "token") : std::string();
  std::string id = body.is_object() && body.contains("player_id") ? IdText(body["player_id"]) : std::string();
  // An answer that is fine as HTTP but lacks either part would leave no usable sign-in, so it
  // takes the failure path and its retry.
  if (status.success && (token.empty() || id.empty())) {
    status = {false, LeaderboardError::Rejected, "the sign-in answer has no token or player id"};
  }
  Trace::Event("login").Field("ok", status.success);

  if (status.success) {
    token_ = std::move(token);
    // Renewed a little before its end (at most half its life early).
    const double lifetime = static_cast<double>(std::max(LongAt(body, "expires_in", 3600), 1L));
    // With a margin of 60 s, a 3600 s token is renewed after 3540 s and a 40 s one after 20 s. A
    // missing expires_in counts as 3600, and zero or less as 1.
    tokenEndsAt_ = Now() + lifetime - std::min(settings_.tokenMarginSeconds, lifetime / 2);
    playerId_ = std::move(id);
    // A success ends the doubling, so the next failure starts again from the shortest wait.
    retryWait_ = settings_.firstRetrySeconds;
    Log::Info("Leaderboard: signed in as player " + playerId_);
    // Until they choose one, players are "Player" and their id, whole, so that no two share
    // a name (a longer id than a name can hold keeps its end, where ids differ).
    if (playerName_.empty()) {
      // "Player" takes 6 of the 32 characters, which leaves 26: an id of 30 loses its first 4, and
      // the name comes to exactly 32.
      constexpr std::size_t kIdRoom = 32 - 6;
      playerName_ = "Player" + (playerId_.size() > kIdRoom ? playerId_.substr(playerId_.size() - kIdRoom) : playerId_);
      // Stored without waiting for the server. SendName then puts the name at the end of queue_,
      // behind the calls that were waiting for the sign-in.
      Store().SetString(nameKey, playerName_);
      SendName(playerName_, {});
    }
  } else {
    token_.clear();
    // A server that asked for a pause gets it; otherwise the wait doubles up to its cap.
    double wait = status.error == LeaderboardError::RateLimited ? status.retryAfterSeconds : retryWait_;
    nextAttemptAt_ = Now() + wait;
    // With a first wait of 5 s and a cap of 60 s the waits run 5, 10, 20, 40, 60, 60. The doubling
    // happens after a pause named by the server too.
    retryWait_ = std::min(retryWait_ * 2, settings_.longestRetrySeconds);
    Log::Warning("Leaderboard: sign-in failed (" + status.message + "); trying again in " +
                 std::to_string(static_cast<int>(wait)) + " s");
  }

  if (status.success) {
    Pump();
  } else {
    // The queue is emptied before any callback runs, so a callback that makes a new call adds to a
    // fresh queue and not to the list being walked. Uploads with a ticket get NotLoggedIn here and
    // move to the outbox.
    std::deque<Call> calls = std::exchange(queue_, {});
    for (Call& call : calls) {
      if (call.onDone) call.onDone(Answer{NotSignedIn(), 0, ""});
    }
  }
  // Swapped out for the same reason: a callback may call LogIn again, and its new callback then
  // belongs to the next attempt.
  std::vector<std::function<void(bool)>> callbacks = std::exchange(logInCallbacks_, {});
  for (auto& callback : callbacks) callback(status.success);
}

void HttpLeaderboardService::BeginFrame() {
  const double now = Now();
  // One kept run at a time: outboxSending_ stays set until EndRun has settled the one on its way
  // and chosen the next due time.
  if (IsLoggedIn() && !outboxSending_ && now >= outboxDueAt_) SendKeptRun();
  if (!IsLoggedIn() && !signingIn_ && attemptsStarted_ && now >= nextAttemptAt_) StartSignIn();
  if (timers_.empty()) return;
  std::vector<Timer> due;
  // Due timers are moved out before any of them runs, because their work can set new timers, and
  // timers_ must not grow while it is being walked.
  std::erase_if(timers_, [&](Timer& timer) {
    if (timer.at > now) return false;
    due.push_back(std::move(timer));
    return true;
  });
  for (Timer& timer : due) timer.work();
}

// ---- Requests ----

void HttpLeaderboardService::Authorized(Call call) {
  // Takes calls in any state. During a sign-in they wait in the queue; with no sign-in held or
  // under way, Pump fails them as not signed in.
  queue_.push_back(std::move(call));
  Pump();
}

// Called again after each new call, each answer and each successful sign-in, which together keep
// the queue moving. The early return leaves the calls where they are for the next of these.
void HttpLeaderboardService::Pump() {
  // One request at a time, in the order they were made: a rank asked after a submit sees it.
  if (sending_ || signingIn_ || queue_.empty()) return;
  if (!IsLoggedIn()) {
    // Between two sign-in attempts calls fail now instead of waiting for the next one. Later lets
    // Authorized return before onDone hears of it.
    std::deque<Call> calls = std::exchange(queue_, {});
    Later([calls = std::move(calls)]() mutable {
      for (Call& call : calls) {
        if (call.onDone) call.onDone(Answer{NotSignedIn(), 0, ""});
      }
    });
    return;
  }
  if (Now() >= tokenEndsAt_) {
    // The token is about to run out: a fresh one first, silently.
    token_.clear();
    // The calls stay in queue_ meanwhile; FinishSignIn either pumps them on or fails them.
    StartSignIn();
    return;
  }
  Call call = std::move(queue_.front());
  queue_.pop_front();
  sending_ = true;
  HttpRequest request;
  // The fields are copied, not moved, because the handler below keeps the call and may have to
  // send it a second time.
  request.method = call.method;
  request.url = settings_.serverUrl + call.path;
  request.body = call.body;
  request.contentType = call.contentType;
  request.headers.emplace_back("Authorization", "Bearer " + token_);
  HttpOptions options;
  // Zero means that the call has no limit of its own; AskRun sets one to cover the time the server
  // may hold it.
  options.timeoutSeconds = call.timeoutSeconds > 0 ? call.timeoutSeconds : settings_.requestTimeoutSeconds;
  client_->Send(std::move(request), Guarded([this, call = std::move(call)](const HttpResult& result) mutable {
                  sending_ = false;
                  // renewed allows one new sign-in per call, so a server that refuses fresh tokens
                  // too cannot cause an endless loop: the second 401 reaches the caller as
                  // NotLoggedIn.
                  if (result.status == 401 && !call.renewed) {
                    // The server no longer takes the token: sign in again and send once more.
                    call.renewed = true;
                    token_.clear();
                    // Back to the front, so that the calls behind it keep their order.
                    queue_.push_front(std::move(call));
                    StartSignIn();
                    return;
                  }
                  // sending_ is already clear, so a call made inside onDone joins the end of the
                  // queue and may set it moving at once. This is how other calls get their turn
                  // between the asks of one run.
                  if (call.onDone) call.onDone(Answer{StatusOf(result), result.status, result.body});
                  Pump();
                }),
                options);
}

// Sent without a token and outside the queue, so it works signed out but keeps no order with
// queued calls: a page asked for right after a submit may not show that score. onDone must not be
// empty, as it is called unchecked.
void HttpLeaderboardService::Public(std::string path, std::function<void(const Answer&)> onDone) {
  HttpRequest request;
  request.url = settings_.serverUrl + path;
  HttpOptions options;
  options.timeoutSeconds = settings_.requestTimeoutSeconds;
  client_->Send(std::move(request), Guarded([onDone = std::move(onDone)](const HttpResult& result) {
                  onDone(Answer{StatusOf(result), result.status, result.body});
                }),
                options);
}

void HttpLeaderboardService::ReportScore(long score, std::string_view board,
                                         std::function<void(const LeaderboardStatus&)> onDone) {
  // A game the recorder kept goes up with its replay; a score without one (the debug
  // screens' typed-in scores, a report of 0) goes as a plain submit.
  ReplaySource* source = score > 0 ? Application::Current().Find<ReplaySource>() : nullptr;
  std::optional<RecordedRun> replay = source ? source->TakeReplay(score) : std::nullopt;
  if (!replay) {
    Submit(score, BoardOf(board), std::move(onDone), /*retry=*/true);
    return;
  }
  // Shared because the upload, the asks and their timers hold the run in turn until it ends.
  auto run = std::make_shared<Run>();
  run->score = score;
  run->board = BoardOf(board);
  run->replay = std::move(replay->bytes);
  run->ticket = std::move(replay->ticket);
  run->onDone = std::move(onDone);
  // Raised before SubmitRun and lowered when the run ends, with checkingChanged raised both times
  // so that listeners can follow the count.
  ++runsInFlight_;
  checkingChanged.Invoke();
  SubmitRun(std::move(run));
}

// ---- Runs: a score with its replay, ranked once the server has played it again ----

void HttpLeaderboardService::SubmitRun(std::shared_ptr<Run> run) {
  // The replay itself is the whole request body, so the board, score and ticket travel in the
  // query string.
  std::string path = "/v1/runs?board=" + Escape(run->board) + "&score=" + std::to_string(run->score);
  if (!run->ticket.empty()) path += "&ticket=" + Escape(run->ticket);
  // The replay is copied into the call, since the run still needs it for the outbox or for a
  // second upload.
  Call call{"POST", std::move(path), run->replay, {}};
  call.contentType = "application/octet-stream";
  call.onDone = [this, run](const Answer& answer) {
    const bool ticketed = !run->ticket.empty();
    if (ticketed && answer.status.success) outbox_.Drop(run->ticket);  // the server has it now
    // These three errors mean that the server made no decision on the game. A run that came from
    // the outbox is still there and needs no second Keep.
    if (ticketed && !answer.status.success &&
        (answer.status.error == LeaderboardError::Network || answer.status.error == LeaderboardError::Unavailable ||
         answer.status.error == LeaderboardError::NotLoggedIn)) {
      // The server did not get it: kept, and sent again once it answers.
      if (run->fromOutbox || outbox_.Keep({run->ticket, run->board, run->score, run->replay})) {
        Log::Info("Leaderboard: the game of " + std::to_string(run->score) + " is kept to be sent when the server answers");
        // While a kept run is on its way, EndRun sets the next due time when that run ends.
        if (!outboxSending_) outboxDueAt_ = Now() + settings_.outboxRetrySeconds;
      }
    } else if (ticketed && !answer.status.success && answer.status.error != LeaderboardError::RateLimited) {
      outbox_.Drop(run->ticket);  // refused for good
    }
    // This path ends the run without EndRun, so the count is lowered and announced right here.
    if (answer.httpStatus == 404 || answer.httpStatus == 405) {
      // A server without runs (an older one) ranks plain submits: the score goes as one.
      --runsInFlight_;
      checkingChanged.Invoke();
      // The run's retry flag goes along, so a game already on its second try does not get a third
      // as a plain score.
      Submit(run->score, run->board, std::move(run->onDone), run->retry);
      return;
    }
    if (!answer.status.success) {
      // A ticket the server does not take is the game's refusal, said with its reason.
      json refusal = Parse(answer.body);
      const std::string code = refusal.is_object() ? TextAt(refusal, "error") : std::string();
      // rfind from position 0 matches at the very start only, so this picks the codes that begin
      // with "ticket_".
      if (code.rfind("ticket_", 0) == 0) {
        Trace::Event("replay_verified").Field("ok", false).Field("reason", code);
        EndRun(run, {false, LeaderboardError::RunRefused, "the server refused the game: " + code}, 0);
        return;
      }
      EndRun(run, answer.status, 0);
      return;
    }
    json body = Parse(answer.body);
    // From here on the id marks the upload as done: EndRun sends a game again only while the id is
    // empty.
    run->id = body.is_object() ? TextAt(body, "run_id") : std::string();
    if (run->id.empty()) {
      EndRun(run, {false, LeaderboardError::Rejected, "the server's answer to the run has no run id"}, 0);
      return;
    }
    AskRun(run);
  };
  Authorized(std::move(call));
}

void HttpLeaderboardService::AskRun(std::shared_ptr<Run> run) {
  // An ask occupies the single sending slot for as long as the server holds it, so a longer wait
  // also delays the other authorized calls. Settings outside 0 to 10 s are brought back into that
  // range.
  const double wait = std::clamp(client_->answersNextFrame() ? settings_.runWaitSeconds : settings_.windowedRunWaitSeconds,
                                 0.0, 10.0);
  // The wait goes out in whole seconds, cut down: 2.5 asks for 2, and 0.5 for 0.
  Call call{"GET", "/v1/runs/" + Escape(run->id) + "?wait=" + std::to_string(static_cast<int>(wait)), "", {}};
  // The server may hold the ask for the whole wait.
  call.timeoutSeconds = wait + settings_.requestTimeoutSeconds;
  call.onDone = [this, run](const Answer& answer) {
    ++run->asks;
    if (!answer.status.success) {
      // A lost answer is asked for again a little later; a run the server does not know is over.
      const bool unknown = answer.httpStatus == 404;
      // Two failures in a row are followed by another ask and the third ends the run, provided
      // that mostRunAsks, which counts good answers too, is not reached first.
      if (!unknown && ++run->failedAsks < 3 && run->asks < settings_.mostRunAsks) {
        timers_.push_back({Now() + 1, [this, run] { AskRun(run); }});
        return;
      }
      EndRun(run, answer.status, 0);
      return;
    }
    // A good answer clears the count, so failures spread over a long check do not add up.
    run->failedAsks = 0;
    json body = Parse(answer.body);
    const std::string status = body.is_object() ? TextAt(body, "status") : std::string();
    if (status == "verified") {
      Trace::Event("replay_verified").Field("ok", true).Field("reason", "");
      EndRun(run, {true, LeaderboardError::None, ""}, LongAt(body, "rank"));
    } else if (status == "refused") {
      std::string reason = TextAt(body, "reason");
      if (reason.empty()) reason = "damaged";
      Trace::Event("replay_verified").Field("ok", false).Field("reason", reason);
      EndRun(run, {false, LeaderboardError::RunRefused, "the server refused the game: " + reason}, 0);
    } else if ((status == "queued" || status == "verifying") && run->asks < settings_.mostRunAsks) {
      // Asked again with no timer, as the time the server holds each ask already serves as the
      // pause.
      AskRun(run);
    } else if (status == "queued" || status == "verifying") {
      // Out of asks, though the server may still rank the game later. The run has an id by now, so
      // EndRun does not upload it again.
      EndRun(run, {false, LeaderboardError::Unavailable, "the server is still checking the game"}, 0);
    } else {
      EndRun(run, {false, LeaderboardError::Rejected, "the server's answer about the run has no known status"}, 0);
    }
  };
  Authorized(std::move(call));
}

// Closes a run on both success and failure: it reports the outcome, plans a second upload where
// that can help, frees the outbox for its next run and lowers the count.
void HttpLeaderboardService::EndRun(std::shared_ptr<Run> run, const LeaderboardStatus& status, long rank) {
  Trace::Event("score_submitted").Field("score", static_cast<std::int64_t>(run->score)).Field("ok", status.success)
      .Field("rank", static_cast<std::int64_t>(rank));
  if (!status.success) Log::Warning("Leaderboard: the game of " + std::to_string(run->score) + " was not ranked: " + status.message);
  // Only the upload itself is sent again; a run the server took is its to decide.
  // A game with a ticket that did not get there waits in the outbox instead.
  const bool kept = !run->ticket.empty() && status.error == LeaderboardError::Unavailable;
  // Busy covers a 429, or a 5xx that named a wait, and only while the upload has no run id. A 503
  // with a wait of 30 s is sent again after 30 s; one that names no wait is not.
  const bool busy = run->id.empty() && !kept &&
                    (status.error == LeaderboardError::RateLimited ||
                     (status.error == LeaderboardError::Unavailable && status.retryAfterSeconds > 0));
  if (busy && run->retry) {
    // Too soon or too busy for the server: the failure is reported now, and the game goes once more later.
    auto again = std::make_shared<Run>(*run);
    again->retry = false;
    again->onDone = {};
    // As with a plain submit's retry, a headless run also waits out the server's clock.
    const double wait = status.retryAfterSeconds > 0 ? status.retryAfterSeconds : 1;
    const auto serverDue = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(wait));
    timers_.push_back({Now() + wait, [this, again, serverDue] {
                         if (client_->answersNextFrame()) std::this_thread::sleep_until(serverDue);
                         // The first try's count is given back below, so the second one counts
                         // itself in again when it starts.
                         ++runsInFlight_;
                         checkingChanged.Invoke();
                         SubmitRun(again);
                       }});
  }
  // Assumes that the game the server had pending is now settled; the next LoadMe answer sets the
  // flag again if one is still being checked.
  if (status.success) pendingOnServer_ = false;
  if (run->fromOutbox) {
    // The next kept run goes at once, unless this one was kept again.
    outboxSending_ = false;
    // A zero wait makes the next kept run due at once, so a full outbox empties one run after
    // another. A run still held waits the whole retry time, which keeps a silent server from being
    // asked every frame.
    outboxDueAt_ = Now() + (outbox_.Holds(run->ticket) ? settings_.outboxRetrySeconds : 0);
  }
  // Lowered before onDone and checkingChanged, so both already see this run as over.
  --runsInFlight_;
  if (run->onDone) run->onDone(status);
  checkingChanged.Invoke();
}

void HttpLeaderboardService::RequestTicket(std::string_view board, std::function<void(const RunTicket&)> onDone) {
  const std::string name = BoardOf(board);
  Call call{"POST", "/v1/runs/tickets", json{{"board", name}}.dump(), {}};
  // onDone is called on failure too, with the reason in the ticket's status, so a game can start
  // unranked instead of waiting.
  call.onDone = [name, onDone = std::move(onDone)](const Answer& answer) {
    RunTicket ticket;
    ticket.status = answer.status;
    ticket.board = name;
    json body = answer.status.success ? Parse(answer.body) : json();
    if (answer.status.success) {
      ticket.id = body.is_object() ? TextAt(body, "ticket") : std::string();
      auto seed = body.is_object() ? body.find("seed") : body.end();
      // A negative or fractional seed is refused, since reading it as an unsigned 64-bit number
      // would silently change its value.
      if (ticket.id.empty() || seed == body.end() || !seed->is_number_unsigned()) {
        ticket.status = {false, LeaderboardError::Rejected, "the server's ticket has no id or seed"};
        // Cleared so that a failed ticket does not carry an id without its seed.
        ticket.id.clear();
      } else {
        ticket.seed = seed->get<std::uint64_t>();
      }
    }
    if (!ticket.held()) Log::Warning("Leaderboard: no ticket for this game, which is played unranked: " + ticket.status.message);
    if (onDone) onDone(ticket);
  };
  Authorized(std::move(call));
}

// Sends the first kept run only; EndRun makes the next one due. The entry stays in the outbox
// until the server's answer drops it, so a run cut short by the app closing is not lost.
void HttpLeaderboardService::SendKeptRun() {
  std::vector<RunOutbox::Entry> kept = outbox_.Load();
  if (kept.empty()) {
    // Puts off the next look, so that an empty outbox is not loaded again every frame.
    outboxDueAt_ = Now() + settings_.outboxRetrySeconds;
    return;
  }
  auto run = std::make_shared<Run>();
  run->score = kept.front().score;
  run->board = std::move(kept.front().board);
  run->replay = std::move(kept.front().replay);
  run->ticket = std::move(kept.front().ticket);
  run->fromOutbox = true;
  // A failed kept run stays in the outbox, which is its retry, so EndRun must not plan another.
  run->retry = false;
  // Set before SubmitRun, or BeginFrame could pick the same entry again while it is being sent.
  outboxSending_ = true;
  Log::Info("Leaderboard: sending the kept game of " + std::to_string(run->score));
  ++runsInFlight_;
  checkingChanged.Invoke();
  SubmitRun(std::move(run));
}

void HttpLeaderboardService::LoadReplay(std::string_view replayId,
                                        std::function<void(const LeaderboardStatus&, const std::string&)> onDone) {
  // Sent with no token and outside the queue, so a replay can be fetched while signed out or while
  // a submit is waiting.
  HttpRequest request;
  request.url = settings_.serverUrl + "/v1/replays/" + Escape(replayId);
  HttpOptions options;
  // Never less than 15 s: a general limit of 8 s becomes 15, while one of 20 s stays 20.
  options.timeoutSeconds = std::max(settings_.requestTimeoutSeconds, 15.0);
  client_->Send(std::move(request), Guarded([onDone = std::move(onDone)](const HttpResult& result) {
                  LeaderboardStatus status = StatusOf(result);
                  if (!status.success) Log::Warning("Leaderboard: the replay could not be downloaded: " + status.message);
                  // The body is handed on only on success; otherwise the text of an error would
                  // pass for replay data.
                  if (onDone) onDone(status, status.success ? result.body : std::string());
                }),
                options);
}

void HttpLeaderboardService::Submit(long score, std::string board,
                                    std::function<void(const LeaderboardStatus&)> onDone, bool retry) {
  Call call{"POST", "/v1/leaderboards/" + Escape(board) + "/scores", json{{"score", score}}.dump(), {}};
  call.onDone = [this, score, board, onDone = std::move(onDone), retry](const Answer& answer) {
    LeaderboardStatus status = answer.status;
    // Used only for the trace event; callers who want the rank ask for it through LoadMe.
    long rank = 0;
    if (status.success) {
      json body = Parse(answer.body);
      if (body.is_object()) rank = LongAt(body, "rank");
    }
    Trace::Event("score_submitted").Field("score", static_cast<std::int64_t>(score)).Field("ok", status.success)
        .Field("rank", static_cast<std::int64_t>(rank));
    if (!status.success) Log::Warning("Leaderboard: the score " + std::to_string(score) + " was not taken: " + status.message);
    // StatusOf gives a rate-limited answer a wait of at least 1 s, so the retry always lies in the
    // future.
    if (status.error == LeaderboardError::RateLimited && retry) {
      // Too soon for the server: the failure is reported now, and the score goes once more later.
      // The server counts the wait on its own clock. A headless run's game time outruns it, so
      // there the retry, due in a frame fixed by game time, first waits out the rest of the
      // wait in real time (the frame loop waits for answers anyway); its answer still comes
      // in the next frame, and the server takes it.
      const auto serverDue = std::chrono::steady_clock::now() +
                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(status.retryAfterSeconds));
      timers_.push_back({Now() + status.retryAfterSeconds, [this, score, board, serverDue] {
                           if (client_->answersNextFrame()) std::this_thread::sleep_until(serverDue);
                           // No callback, since onDone is told of the first failure below, and
                           // false makes this the last try.
                           Submit(score, board, {}, false);
                         }});
    }
    if (onDone) onDone(status);
  };
  Authorized(std::move(call));
}

void HttpLeaderboardService::LoadMe(std::string_view board, LeaderboardQuery::TimeSpan span, int around,
                                    std::function<void(const LeaderboardStanding&)> onLoaded) {
  // Asking for 25 neighbours gives 10, and a negative number gives 0.
  around = std::clamp(around, 0, 10);
  Call call{"GET",
            "/v1/leaderboards/" + Escape(BoardOf(board)) + "/me?period=" + PeriodOf(span) +
                "&around=" + std::to_string(around),
            "",
            {}};
  // The standing ends in one of three ways: valid with a rank, unranked when the player has no
  // score on the board, or neither, with the error in its status.
  call.onDone = [this, onLoaded = std::move(onLoaded)](const Answer& answer) {
    LeaderboardStanding standing;
    standing.status = answer.status;
    if (answer.status.success) {
      json body = Parse(answer.body);
      if (body.is_object()) {
        // The player's better game still being checked, if any.
        auto pending = body.find("pending");
        standing.pending = pending != body.end() && pending->is_object();
        standing.pendingScore = standing.pending ? LongAt(*pending, "score") : 0;
        // Raised on a change only, so repeated loads with the same answer do not disturb the
        // listeners.
        if (standing.pending != pendingOnServer_) {
          pendingOnServer_ = standing.pending;
          checkingChanged.Invoke();
        }
      }
      if (!body.is_object()) {
        standing.status = {false, LeaderboardError::Rejected, "the server's answer is not JSON"};
      } else if (!body.contains("rank") || !body["rank"].is_number() || LongAt(body, "rank") < 1) {
        standing.status = {false, LeaderboardError::Rejected, "no score on this board yet"};
        standing.unranked = true;
      } else {
        standing.valid = true;
        standing.rank = LongAt(body, "rank");
        standing.score = LongAt(body, "score");
        standing.entries = EntriesOf(body.value("entries", json::array()));
      }
    } else if (answer.httpStatus == 404 && answer.body.find("board") == std::string::npos) {
      standing.status = {false, LeaderboardError::Rejected, "no score on this board yet"};
      standing.unranked = true;
    }
    if (onLoaded) onLoaded(standing);
  };
  Authorized(std::move(call));
}

void HttpLeaderboardService::GetPlayerRank(std::string_view board, std::function<void(long)> onRank,
                                           std::function<void(const LeaderboardStatus&)> onFailed) {
  // Needs no neighbours, hence 0. A player without a score reaches onFailed here, whereas
  // GetPlayerScore reports 0 for them.
  LoadMe(board, LeaderboardQuery::TimeSpan::AllTime, 0,
         [onRank = std::move(onRank), onFailed = std::move(onFailed)](const LeaderboardStanding& standing) {
           if (standing.valid) {
             if (onRank) onRank(standing.rank);
           } else if (onFailed) {
             onFailed(standing.status);
           }
         });
}

void HttpLeaderboardService::GetPlayerScore(std::string_view board, std::function<void(long)> onScore,
                                            std::function<void(const LeaderboardStatus&)> onFailed) {
  LoadMe(board, LeaderboardQuery::TimeSpan::AllTime, 0,
         [onScore = std::move(onScore), onFailed = std::move(onFailed)](const LeaderboardStanding& standing) {
           if (standing.valid) {
             if (onScore) onScore(standing.score);
           } else if (standing.unranked) {
             // Nothing submitted yet counts as a score of 0.
             if (onScore) onScore(0);
           } else if (onFailed) {
             onFailed(standing.status);
           }
         });
}

void HttpLeaderboardService::LoadPlayerStanding(std::string_view board, LeaderboardQuery::TimeSpan span, int around,
                                                std::function<void(const LeaderboardStanding&)> onLoaded) {
  LoadMe(board, span, around, std::move(onLoaded));
}

void HttpLeaderboardService::LoadScores(std::string_view board, const LeaderboardQuery& query,
                                        std::function<void(const LeaderboardPage&)> onLoaded) {
  // query.from counts from 1, so 101 skips 100 rows; zero and negative values start at the top.
  const int skip = std::max(query.from, 1) - 1;
  const int wanted = std::max(query.count, 0);
  auto page = std::make_shared<LeaderboardPage>();
  // Nothing to ask the server for, so an empty page is reported as a success, through Later like
  // other callbacks that need no request.
  if (wanted == 0) {
    page->valid = true;
    page->status.success = true;
    Later([page, onLoaded = std::move(onLoaded)] {
      if (onLoaded) onLoaded(*page);
    });
    return;
  }
  LoadPages(BoardOf(board), PeriodOf(query.timeSpan), "", skip, wanted, page, std::move(onLoaded));
}

void HttpLeaderboardService::LoadPages(std::string board, std::string period, std::string cursor, int skip,
                                       int wanted, std::shared_ptr<LeaderboardPage> page,
                                       std::function<void(const LeaderboardPage&)> onLoaded) {
  // Fetches page after page until enough rows are in. For rows 151 to 250, skip is 150 and wanted
  // 100: the first 100 rows are all dropped, the second page drops 50 and keeps 50, and the third
  // gives the other 50.
  const int limit = std::min(kPageLimit, skip + wanted);
  std::string path = "/v1/leaderboards/" + Escape(board) + "?period=" + period + "&limit=" + std::to_string(limit);
  if (!cursor.empty()) path += "&cursor=" + Escape(cursor);
  Public(path, [this, board, period, skip, wanted, page, onLoaded = std::move(onLoaded)](const Answer& answer) mutable {
    page->status = answer.status;
    json body = answer.status.success ? Parse(answer.body) : json();
    if (answer.status.success && (!body.is_object() || !body.contains("entries"))) {
      page->status = {false, LeaderboardError::Rejected, "the server's answer holds no rows"};
    }
    // All or nothing: when a later page fails, the rows gathered from earlier ones are thrown away
    // too.
    if (!page->status.success) {
      page->valid = false;
      page->entries.clear();
      if (onLoaded) onLoaded(*page);
      return;
    }
    std::vector<LeaderboardEntry> rows = EntriesOf(body["entries"]);
    // Counts the rows EntriesOf could read, so a malformed row uses up none of the skip.
    int dropped = std::min<int>(skip, static_cast<int>(rows.size()));
    for (std::size_t i = static_cast<std::size_t>(dropped); i < rows.size(); ++i) {
      // wanted stays the full count through all the rounds, so the last page can bring more rows
      // than are still needed.
      if (static_cast<int>(page->entries.size()) >= wanted) break;
      page->entries.push_back(std::move(rows[i]));
    }
    std::string next = TextAt(body, "next_cursor");
    // An empty page ends the search even when it names a cursor; otherwise a server that kept
    // sending such pages would be asked forever.
    const bool more = !next.empty() && static_cast<int>(page->entries.size()) < wanted && !rows.empty();
    if (more) {
      LoadPages(board, period, next, skip - dropped, wanted, page, std::move(onLoaded));
      return;
    }
    // Reaching the end of the board early is no error: the page is valid with fewer rows than
    // wanted.
    page->valid = true;
    if (onLoaded) onLoaded(*page);
  });
}

void HttpLeaderboardService::LoadUsers(std::vector<std::string> userIds,
                                       std::function<void(const std::vector<UserProfile>&)> onLoaded) {
  if (userIds.empty()) {
    Later([onLoaded = std::move(onLoaded)] {
      if (onLoaded) onLoaded({});
    });
    return;
  }
  std::string ids;
  for (const std::string& id : userIds) {
    if (!ids.empty()) ids += ',';
    // Each id is escaped before joining, so a comma inside one becomes %2C and cannot split it in
    // two.
    ids += Escape(id);
  }
  Public("/v1/players?ids=" + ids, [onLoaded = std::move(onLoaded)](const Answer& answer) {
    std::vector<UserProfile> profiles;
    json body = answer.status.success ? Parse(answer.body) : json();
    // Either {"players": [...]} or the list itself; each {"player_id", "name"}.
    const json* list = &body;
    if (body.is_object() && body.contains("players")) list = &body["players"];
    if (list->is_array()) {
      for (const json& player : *list) {
        if (!player.is_object()) continue;
        std::string id = player.contains("player_id") ? IdText(player["player_id"])
                         : player.contains("id")      ? IdText(player["id"])
                                                      : std::string();
        // The list follows the server's order and may be shorter than the one asked for, so
        // callers must match by id and not by position. A player without a name gets an empty one.
        if (!id.empty()) profiles.push_back({id, TextAt(player, "name")});
      }
    }
    if (!answer.status.success) Log::Warning("Leaderboard: the players could not be loaded: " + answer.status.message);
    // A failed request gives an empty list, the same as when no player was found; only the log
    // tells the two apart.
    if (onLoaded) onLoaded(profiles);
  });
}

void HttpLeaderboardService::ShowLeaderboardsUI() {
  if (!RequestLeaderboardsUI()) Log::Warning("Leaderboard: there is no leaderboard screen to open");
}

void HttpLeaderboardService::SendName(const std::string& name, std::function<void(const LeaderboardStatus&)> onDone) {
  // Sends the name and stores nothing: FinishSignIn stores its own beforehand, RenameLocalUser
  // only once the server agrees.
  Call call{"PUT", "/v1/players/me", json{{"name", name}}.dump(), {}};
  call.onDone = [onDone = std::move(onDone)](const Answer& answer) {
    if (!answer.status.success) Log::Warning("Leaderboard: the name was not taken: " + answer.status.message);
    if (onDone) onDone(answer.status);
  };
  Authorized(std::move(call));
}

void HttpLeaderboardService::RenameLocalUser(std::string name, std::function<void(const LeaderboardStatus&)> onDone) {
  SendName(name, [this, name, onDone = std::move(onDone)](const LeaderboardStatus& status) {
    // A refused name, such as one already taken, leaves both the stored name and playerName_ as
    // they were. On success both are updated before onDone runs, so it can already read the new
    // one.
    if (status.success) {
      playerName_ = name;
      Store().SetString(nameKey, name);
    }
    if (onDone) onDone(status);
  });
}

}  // namespace mt
