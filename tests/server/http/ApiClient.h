#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "TestServer.h"

namespace mtserver {

/// An answer: its status and its body as JSON (null when it is not JSON).
struct ApiAnswer {
  int status = 0;
  nlohmann::json body;
  std::string retryAfter;
};

/// The leaderboard API as a game would call it, for tests.
class ApiClient {
 public:
  /// Talks to `server`.
  explicit ApiClient(const TestServer& server) : client(server.Client()) {}

  /// Any request.
  ApiAnswer Call(const std::string& method, const std::string& path, const std::string& body = {},
                 const std::string& token = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = method == "GET"    ? client->Get(path.c_str(), headers)
                             : method == "PUT"  ? client->Put(path.c_str(), headers, body, "application/json")
                                                : client->Post(path.c_str(), headers, body, "application/json");
    ApiAnswer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.body.is_discarded()) answer.body = nullptr;
    answer.retryAfter = result->get_header_value("Retry-After");
    return answer;
  }
  /// Signs in the device `secret` (padded to a valid length) as `name`.
  ApiAnswer SignIn(const std::string& secret, const std::string& name) {
    return Call("POST", "/v1/auth/device",
                nlohmann::json{{"device_secret", Secret(secret)}, {"name", name}}.dump());
  }
  /// Signs in and returns the token ("" on failure); `id` gets the player id.
  std::string TokenFor(const std::string& secret, const std::string& name, PlayerId* id = nullptr) {
    ApiAnswer answer = SignIn(secret, name);
    if (answer.status != 200) return {};
    if (id != nullptr) *id = answer.body["player_id"].get<PlayerId>();
    return answer.body["token"].get<std::string>();
  }
  /// Submits `score` to WorldRecords.
  ApiAnswer Submit(const std::string& token, const nlohmann::json& score) {
    return Call("POST", "/v1/leaderboards/WorldRecords/scores", nlohmann::json{{"score", score}}.dump(), token);
  }
  /// A device secret of the valid length made from `seed`.
  static std::string Secret(const std::string& seed) {
    std::string secret = "secret-" + seed;
    while (secret.size() < 40) secret += 'x';
    return secret;
  }

 private:
  std::unique_ptr<httplib::Client> client;
};

}  // namespace mtserver
