#pragma once

#include <map>
#include <string>
#include <string_view>

#include "server/http/HttpHeaders.h"

namespace mtserver {

/// One request as the handlers see it, whatever carried it: its method, its path and query
/// (percent-decoded), its header fields, its body and who sent it.
struct HttpRequest {
  /// "GET", "POST", ... as sent.
  std::string method;
  /// The request target as sent ("/v1/leaderboards/WorldRecords?period=day").
  std::string target;
  /// The target's path, percent-decoded ("/v1/leaderboards/WorldRecords").
  std::string path;
  /// The query's parameters, percent-decoded ('+' is a space); a key may appear more than once.
  std::multimap<std::string, std::string> params;
  /// The header fields.
  HttpHeaders headers;
  /// The body's bytes (empty without one).
  std::string body;
  /// The connection's peer address ("127.0.0.1", "::1").
  std::string peerAddress;
  /// The client's address: the peer, or behind a trusted proxy the client it names (the Gate sets it).
  std::string clientAddress;

  /// True when the query has `key`.
  bool HasParam(std::string_view key) const { return params.find(std::string(key)) != params.end(); }
  /// How many times the query has `key`.
  std::size_t ParamCount(std::string_view key) const { return params.count(std::string(key)); }
  /// The first value of `key`, or empty when the query lacks it.
  std::string Param(std::string_view key) const {
    auto found = params.find(std::string(key));
    return found == params.end() ? std::string() : found->second;
  }
  /// The first value of the header `name`, or empty.
  std::string Header(std::string_view name) const { return headers.Get(name); }
  /// True when the request has the header `name`.
  bool HasHeader(std::string_view name) const { return headers.Has(name); }
};

}  // namespace mtserver
