#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mt::testing {

/// A small stand-in for mergetide-server on 127.0.0.1: the same routes and JSON, kept in
/// memory. Device sign-in gives "p<n>" ids and "t<n>" tokens; a submit keeps each player's
/// best; ranks are 1 + the number of strictly better scores. Tests can make it refuse
/// tokens (as if they ran out), answer 429 with a Retry-After, or stop and start again on
/// the same port. Every request is counted by "METHOD path".
/// Verified submits: a run (POST /v1/runs with the replay's bytes) is answered "queued" and,
/// at each ask (GET /v1/runs/{id}), takes the next status of the run script (the last one
/// stays); "verified" ranks the score and keeps the replay for GET /v1/replays/{id}. While
/// verifying, a plain submit of a score other than 0 is refused with 422 replay_required.
/// It serves "/version.txt" for this build's version too, so a whole game can play against it.
class FakeLeaderboardServer {
 public:
  using json = nlohmann::json;

  /// A player as the server keeps them.
  struct Player {
    std::string id;
    std::string name;
    long best = -1;  // -1: no score yet
    std::string replayId;  // the run that set the best ("" for a plain submit)
  };
  /// An uploaded run as the server keeps it.
  struct RunRecord {
    std::string player;
    long score = 0;
    std::string bytes;
    std::size_t asked = 0;
    std::string status = "queued";
    std::string ticket;  // the ticket it came with ("" for none)
  };

  /// Starts on a port of the system's choosing (or on `port`).
  explicit FakeLeaderboardServer(int port = 0) { Start(port); }
  ~FakeLeaderboardServer() { Stop(); }

  /// Starts (again) on `port` (0: any free port, remembered).
  void Start(int port = 0) {
    server_ = std::make_unique<httplib::Server>();
    Routes(*server_);
    if (port == 0) {
      port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
      server_->bind_to_port("127.0.0.1", port);
      port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  /// Stops answering (connections are then refused).
  void Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }

  /// The base address, as the game's --server takes it.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// The port.
  int port() const { return port_; }

  /// Tokens handed out from now on say they last this many seconds.
  void SetTokenLifetime(long seconds) { std::lock_guard lock(mutex_); lifetime_ = seconds; }
  /// Every token handed out so far is refused with 401 from now on.
  void ExpireAllTokens() { std::lock_guard lock(mutex_); tokens_.clear(); }
  /// The next `count` submits are refused with 429 and Retry-After `seconds`.
  void RateLimitSubmits(int count, int seconds) {
    std::lock_guard lock(mutex_);
    limitedSubmits_ = count;
    retryAfter_ = seconds;
  }
  /// Plain submits of a score other than 0 are refused with 422 (true) or ranked (false).
  void SetVerifying(bool on) { std::lock_guard lock(mutex_); verifying_ = on; }
  /// The statuses successive asks for a run get ("queued", "verifying", "verified",
  /// "refused"); the last one stays. A refusal gives `reason`.
  void SetRunScript(std::vector<std::string> statuses, std::string reason = "replay_mismatch") {
    std::lock_guard lock(mutex_);
    runScript_ = std::move(statuses);
    refuseReason_ = std::move(reason);
  }
  /// The next `count` runs are refused with 503 and Retry-After `seconds` (the queue is full).
  void RefuseRunsAsBusy(int count, int seconds) {
    std::lock_guard lock(mutex_);
    busyRuns_ = count;
    retryAfter_ = seconds;
  }
  /// Without runs the server answers an upload 404, as one built before them does.
  void SetRunsKnown(bool known) { std::lock_guard lock(mutex_); runsKnown_ = known; }
  /// Adds a run of `player`'s with `score` that the server is still checking (as uploaded
  /// earlier); returns its number for SetRunStatus.
  std::size_t AddPendingRun(const std::string& player, long score) {
    std::lock_guard lock(mutex_);
    runs_.push_back({player, score, "", 0, "queued", ""});
    return runs_.size();
  }
  /// Decides run `number` ("verified" ranks its score).
  void SetRunStatus(std::size_t number, const std::string& status) {
    std::lock_guard lock(mutex_);
    RunRecord& run = runs_.at(number - 1);
    run.status = status;
    Player& p = players_[run.player];
    if (status == "verified" && run.score > p.best) {
      p.best = run.score;
      p.replayId = Numbered("run", number);
    }
  }
  /// Keeps `bytes` as the replay `id` (as if a run had been verified).
  void StoreReplay(const std::string& id, const std::string& bytes) { std::lock_guard lock(mutex_); replays_[id] = bytes; }
  /// Every uploaded run, in the order they came.
  std::vector<RunRecord> runs() const { std::lock_guard lock(mutex_); return runs_; }
  /// What "/version.txt" serves.
  void SetVersionFile(std::string body) { std::lock_guard lock(mutex_); versionFile_ = std::move(body); }
  /// Adds a player with a best score straight into the store (no sign-in).
  void Seed(const std::string& id, const std::string& name, long best, const std::string& replayId = "") {
    std::lock_guard lock(mutex_);
    players_[id] = {id, name, best, replayId};
  }
  /// How many requests came for "METHOD path" (path without the query).
  int Count(const std::string& what) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(what);
    return it == counts_.end() ? 0 : it->second;
  }
  /// `prefix` followed by `number` ("s12").
  static std::string Numbered(std::string prefix, std::size_t number) {
    prefix += std::to_string(number);
    return prefix;
  }
  /// A copy of a player (an empty id when unknown).
  Player PlayerById(const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = players_.find(id);
    return it == players_.end() ? Player{} : it->second;
  }
  /// The secrets devices signed in with, by player id.
  std::map<std::string, std::string> secrets() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> bySecret;
    for (const auto& [secret, id] : secretToId_) bySecret[id] = secret;
    return bySecret;
  }
  /// The sign-in bodies as they came (names included).
  std::vector<json> signIns() const { std::lock_guard lock(mutex_); return signIns_; }

 private:
  static void Error(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", code}, {"message", message}}.dump(), "application/json");
  }

  void Note(const httplib::Request& req) { ++counts_[req.method + " " + req.path]; }

  // The player the bearer token names, or "" (after answering 401).
  std::string Authorize(const httplib::Request& req, httplib::Response& res) {
    std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    auto it = header.rfind(prefix, 0) == 0 ? tokens_.find(header.substr(prefix.size())) : tokens_.end();
    if (it == tokens_.end()) {
      Error(res, 401, "unauthorized", "missing or expired token");
      return {};
    }
    return it->second;
  }

  long RankOf(long score) const {
    long better = 0;
    for (const auto& [id, p] : players_) better += p.best > score ? 1 : 0;
    return better + 1;
  }

  std::vector<Player> Ordered() const {
    std::vector<Player> ranked;
    for (const auto& [id, p] : players_) {
      if (p.best >= 0) ranked.push_back(p);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Player& a, const Player& b) { return a.best > b.best; });
    return ranked;
  }

  json Row(const Player& p) const {
    return {{"rank", RankOf(p.best)}, {"player_id", p.id}, {"name", p.name}, {"score", p.best},
            {"replay_id", p.replayId.empty() ? json(nullptr) : json(p.replayId)}};
  }

  // The player's better run still being checked, or null.
  json PendingOf(const std::string& id) const {
    for (std::size_t i = runs_.size(); i-- > 0;) {
      const RunRecord& run = runs_[i];
      auto p = players_.find(id);
      if (run.player == id && (run.status == "queued" || run.status == "verifying") &&
          (p == players_.end() || run.score > p->second.best)) {
        return {{"run_id", Numbered("run", i + 1)}, {"score", run.score}};
      }
    }
    return nullptr;
  }

  bool BoardKnown(const httplib::Request& req, httplib::Response& res) {
    if (req.matches[1] == "WorldRecords") return true;
    Error(res, 404, "unknown_board", "no such board");
    return false;
  }

  void Routes(httplib::Server& s) {
    s.Get("/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(versionFile_, "text/plain");
    });
    // Run tickets: "ticket1", "ticket2", ... with seeds 7001, 7002, ..., in the order asked.
    s.Post("/v1/runs/tickets", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      if (!runsKnown_) return Error(res, 404, "not_found", "no such path");
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      json body = json::parse(req.body, nullptr, false);
      if (!body.is_object() || body.value("board", "") != "WorldRecords") return Error(res, 404, "not_found", "no such board");
      ++tickets_;
      res.set_content(json{{"ticket", Numbered("ticket", tickets_)}, {"seed", 7000 + tickets_}, {"expires_in", 86400}}.dump(),
                      "application/json");
    });
    s.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      if (!runsKnown_) return Error(res, 404, "not_found", "no such path");
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      if (req.get_header_value("Content-Type") != "application/octet-stream") {
        return Error(res, 400, "bad_request", "a run's body is the replay's bytes");
      }
      if (req.get_param_value("board") != "WorldRecords") return Error(res, 404, "unknown_board", "no such board");
      if (busyRuns_ > 0) {
        --busyRuns_;
        res.set_header("Retry-After", std::to_string(retryAfter_));
        return Error(res, 503, "unavailable", "the verification queue is full");
      }
      runs_.push_back({id, std::stol(req.get_param_value("score")), req.body, 0, "queued", req.get_param_value("ticket")});
      res.status = 202;
      res.set_content(json{{"run_id", Numbered("run", runs_.size())}, {"status", "queued"}}.dump(), "application/json");
    });
    s.Get(R"(/v1/runs/run(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      const std::size_t number = std::stoul(req.matches[1]);
      if (number < 1 || number > runs_.size() || runs_[number - 1].player != id) return Error(res, 404, "not_found", "no such run");
      RunRecord& run = runs_[number - 1];
      const bool decided = run.status == "verified" || run.status == "refused";
      if (!decided && !runScript_.empty()) {
        run.status = runScript_[std::min(run.asked, runScript_.size() - 1)];
        ++run.asked;
      }
      json answer = {{"run_id", Numbered("run", number)}, {"status", run.status}, {"score", run.score}, {"reason", nullptr}};
      if (run.status == "verified") {
        Player& p = players_[id];
        const std::string replayId = Numbered("run", number);
        if (!decided) {
          replays_[replayId] = run.bytes;
          if (run.score > p.best) {
            p.best = run.score;
            p.replayId = replayId;
          }
        }
        answer["best"] = p.best;
        answer["rank"] = RankOf(p.best);
        answer["improved"] = p.replayId == replayId;
      } else if (run.status == "refused") {
        answer["reason"] = refuseReason_;
      }
      res.set_content(answer.dump(), "application/json");
    });
    s.Get(R"(/v1/replays/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      auto it = replays_.find(req.matches[1]);
      if (it == replays_.end()) return Error(res, 404, "not_found", "no such replay");
      res.set_content(it->second, "application/octet-stream");
    });
    s.Post("/v1/auth/device", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      json body = json::parse(req.body, nullptr, false);
      if (!body.is_object() || !body["device_secret"].is_string() || !body["name"].is_string()) {
        return Error(res, 400, "bad_request", "device_secret and name are needed");
      }
      signIns_.push_back(body);
      std::string secret = body["device_secret"];
      auto known = secretToId_.find(secret);
      std::string id;
      if (known == secretToId_.end()) {
        id = Numbered("p", 1000 + secretToId_.size() + 1);
        secretToId_[secret] = id;
        players_[id] = {id, body["name"], -1, ""};
      } else {
        id = known->second;
      }
      std::string token = Numbered("t", ++tokenCount_);
      tokens_[token] = id;
      res.set_content(json{{"player_id", id}, {"token", token}, {"expires_in", lifetime_}}.dump(), "application/json");
    });
    s.Post(R"(/v1/leaderboards/([^/]+)/scores)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      if (!BoardKnown(req, res)) return;
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      if (limitedSubmits_ > 0) {
        --limitedSubmits_;
        res.set_header("Retry-After", std::to_string(retryAfter_));
        return Error(res, 429, "rate_limited", "one submit per 2 s");
      }
      json body = json::parse(req.body, nullptr, false);
      if (!body.is_object() || !body["score"].is_number_integer()) return Error(res, 400, "bad_request", "score");
      long score = body["score"];
      if (verifying_ && score != 0) return Error(res, 422, "replay_required", "a score needs its replay");
      Player& p = players_[id];
      bool improved = score > p.best;
      if (improved) p.best = score;
      res.set_content(json{{"best", p.best}, {"rank", RankOf(p.best)}, {"improved", improved}}.dump(), "application/json");
    });
    s.Get(R"(/v1/leaderboards/([^/]+)/me)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      if (!BoardKnown(req, res)) return;
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      const Player& me = players_[id];
      if (me.best < 0) {
        res.set_content(json{{"rank", nullptr}, {"score", nullptr}, {"entries", json::array()}, {"pending", PendingOf(id)}}.dump(),
                        "application/json");
        return;
      }
      int around = req.has_param("around") ? std::stoi(req.get_param_value("around")) : 0;
      std::vector<Player> ranked = Ordered();
      auto at = std::find_if(ranked.begin(), ranked.end(), [&](const Player& p) { return p.id == id; }) - ranked.begin();
      json rows = json::array();
      for (long i = std::max<long>(0, at - around); i <= std::min<long>(ranked.size() - 1, at + around); ++i) rows.push_back(Row(ranked[i]));
      res.set_content(json{{"rank", RankOf(me.best)}, {"score", me.best}, {"entries", rows}, {"pending", PendingOf(id)}}.dump(),
                      "application/json");
    });
    s.Get(R"(/v1/leaderboards/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      if (!BoardKnown(req, res)) return;
      int limit = req.has_param("limit") ? std::stoi(req.get_param_value("limit")) : 10;
      if (limit < 1 || limit > 100) return Error(res, 400, "bad_request", "limit is 1..100");
      std::size_t from = req.has_param("cursor") ? std::stoul(req.get_param_value("cursor")) : 0;
      std::vector<Player> ranked = Ordered();
      json rows = json::array();
      std::size_t i = from;
      for (; i < ranked.size() && rows.size() < static_cast<std::size_t>(limit); ++i) rows.push_back(Row(ranked[i]));
      json next = i < ranked.size() ? json(std::to_string(i)) : json(nullptr);
      res.set_content(json{{"entries", rows}, {"next_cursor", next}}.dump(), "application/json");
    });
    s.Get("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      json list = json::array();
      std::string ids = req.get_param_value("ids");
      std::size_t start = 0;
      while (start <= ids.size()) {
        std::size_t comma = ids.find(',', start);
        std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (auto it = players_.find(id); it != players_.end()) list.push_back({{"player_id", id}, {"name", it->second.name}});
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      res.set_content(json{{"players", list}}.dump(), "application/json");
    });
    s.Put("/v1/players/me", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Note(req);
      std::string id = Authorize(req, res);
      if (id.empty()) return;
      json body = json::parse(req.body, nullptr, false);
      if (!body.is_object() || !body["name"].is_string() || body["name"].get<std::string>().empty()) {
        return Error(res, 400, "bad_name", "a name is 1-32 characters");
      }
      players_[id].name = body["name"];
      res.set_content(json{{"name", players_[id].name}}.dump(), "application/json");
    });
  }

  mutable std::mutex mutex_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  long lifetime_ = 3600;
  int tokenCount_ = 0;
  int limitedSubmits_ = 0;
  int retryAfter_ = 1;
  std::map<std::string, std::string> secretToId_;
  std::map<std::string, std::string> tokens_;
  std::map<std::string, Player> players_;
  std::map<std::string, int> counts_;
  std::vector<json> signIns_;
  bool verifying_ = false;
  bool runsKnown_ = true;
  int busyRuns_ = 0;
  std::size_t tickets_ = 0;
  std::vector<std::string> runScript_ = {"verified"};
  std::string refuseReason_ = "replay_mismatch";
  std::vector<RunRecord> runs_;
  std::map<std::string, std::string> replays_;
  std::string versionFile_ = std::string("oldVersion : ") + MERGETIDE_VERSION + "\nnewestVersion : " + MERGETIDE_VERSION + "\n";
};

}  // namespace mt::testing
