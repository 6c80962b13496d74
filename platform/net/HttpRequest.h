#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mt {

/// An HTTP request with a method, headers and a body (HttpClient::Send).
struct HttpRequest {
  /// "GET", "POST", "PUT" or "DELETE".
  std::string method = "GET";
  /// The address (http or https only).
  std::string url;
  /// Extra request headers as name and value ("Authorization", "Bearer ...").
  std::vector<std::pair<std::string, std::string>> headers = {};
  /// The body sent with POST and PUT ("" sends an empty body).
  std::string body = {};
  /// The body's media type, sent as Content-Type when the body is not empty.
  std::string contentType = "application/json";
};

}  // namespace mt
