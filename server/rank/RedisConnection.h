#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "server/rank/RedisAddress.h"

struct redisContext;
struct redisReply;

namespace mtserver {

/// A reply from Redis, freed when dropped.
using RedisReplyPtr = std::unique_ptr<redisReply, void (*)(redisReply*)>;

/// One connection to Redis (hiredis), used by one thread at a time. Commands are sent as
/// argument vectors, so every value is binary-safe and never parsed as part of a command.
/// A failed send or read leaves the connection Broken(); an error reply does not.
class RedisConnection {
 public:
  /// Connects to `address`, signs in and picks its database; Broken() with the reason in
  /// Error() when any of that failed. Every read and write waits at most `timeout`.
  RedisConnection(const RedisAddress& address, std::chrono::milliseconds timeout);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  /// Sends one command and waits for its reply; a null reply when the connection failed.
  RedisReplyPtr Command(const std::vector<std::string>& arguments);
  /// Sends every command at once and reads their replies in order (one round trip); an
  /// empty list when the connection failed.
  std::vector<RedisReplyPtr> Pipeline(const std::vector<std::vector<std::string>>& commands);
  /// Runs a Lua script by its SHA-1, sending its source only when Redis does not have it yet.
  RedisReplyPtr Script(const std::string& source, const std::string& sha1, const std::vector<std::string>& keys,
                       const std::vector<std::string>& arguments);

  /// True once the connection can no longer be used.
  bool Broken() const;
  /// Why the connection broke (no secrets in it).
  const std::string& Error() const { return error; }

 private:
  bool Append(const std::vector<std::string>& arguments);
  RedisReplyPtr Read();

  redisContext* context = nullptr;
  std::string error;
};

/// The SHA-1 of `text` in lowercase hex, as Redis names a script.
std::string Sha1Hex(const std::string& text);

}  // namespace mtserver
