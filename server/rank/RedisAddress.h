#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mtserver {

/// Where a Redis server is and how to sign in to it, read from a "redis://" URL:
/// redis://[[user]:password@]host[:port][/database][?prefix=KEYPREFIX]. Percent escapes in
/// the user, the password and the prefix are decoded. The password is never logged:
/// Describe() leaves it out.
struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string user;
  std::string password;
  int database = 0;
  /// What every key starts with; empty: the index's own default.
  std::string keyPrefix;

  /// The address in `url`; nothing and the reason in `error` when it is not a redis:// URL
  /// this client can use.
  static std::optional<RedisAddress> Parse(std::string_view url, std::string& error);
  /// "host:port/database", for logs.
  std::string Describe() const;
};

}  // namespace mtserver
