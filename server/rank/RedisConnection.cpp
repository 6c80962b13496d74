/*
 * Talks to Redis over one blocking hiredis connection. The constructor connects, signs in and
 * selects the database in that order, using Command itself. Command and Pipeline are built on
 * Append, which queues a request, and Read, which sends what is queued and waits for one reply.
 * Failures of the transport give null or empty results and set `error`, while an error reply from
 * Redis is handed to the caller as an ordinary reply.
 */
#include "server/rank/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <cstring>

namespace mtserver {
namespace {

void FreeReply(redisReply* reply) {
  if (reply) freeReplyObject(reply);
}

// The deleter is a function pointer, so even an empty reply has to be built with one.
RedisReplyPtr NoReply() { return RedisReplyPtr(nullptr, FreeReply); }

timeval TimevalOf(std::chrono::milliseconds timeout) {
  timeval tv{};
  // 2500 ms becomes 2 seconds and 500000 microseconds.
  tv.tv_sec = static_cast<long>(timeout.count() / 1000);
  tv.tv_usec = static_cast<long>((timeout.count() % 1000) * 1000);
  return tv;
}

bool IsError(const RedisReplyPtr& reply) { return reply && reply->type == REDIS_REPLY_ERROR; }

}  // namespace

std::string Sha1Hex(const std::string& text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    // High four bits first: byte 0xaf becomes "af".
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

RedisConnection::RedisConnection(const RedisAddress& address, std::chrono::milliseconds timeout) {
  const timeval tv = TimevalOf(timeout);
  context = redisConnectWithTimeout(address.host.c_str(), address.port, tv);
  if (!context) {
    error = "cannot allocate a Redis connection";
    return;
  }
  if (context->err) {
    // The failed context is kept: its err makes Broken() true, and the destructor frees it.
    error = "cannot connect to Redis at " + address.Describe() + ": " + context->errstr;
    return;
  }
  // The connect timeout covers connecting only; this one sets the limit for later reads and
  // writes.
  redisSetTimeout(context, tv);
  redisEnableKeepAlive(context);
  if (!address.password.empty()) {
    std::vector<std::string> auth{"AUTH"};
    // AUTH takes either a password alone or a user and a password, so the user is added only when
    // there is one.
    if (!address.user.empty()) auth.push_back(address.user);
    auth.push_back(address.password);
    RedisReplyPtr reply = Command(auth);
    if (!reply || IsError(reply)) {
      // A transport failure has already left its reason in `error`; only a refusal by Redis needs
      // one here.
      if (error.empty()) error = "Redis refused the sign-in at " + address.Describe();
      redisFree(context);
      // An error reply does not set the context's err, so the context is dropped to make Broken()
      // true. Otherwise a connection that is not signed in would look usable.
      context = nullptr;
      return;
    }
  }
  // A new connection starts in database 0, so that one needs no SELECT.
  if (address.database != 0) {
    RedisReplyPtr reply = Command({"SELECT", std::to_string(address.database)});
    if (!reply || IsError(reply)) {
      if (error.empty()) error = "Redis has no database " + std::to_string(address.database);
      redisFree(context);
      context = nullptr;
    }
  }
}

RedisConnection::~RedisConnection() {
  if (context) redisFree(context);
}

bool RedisConnection::Broken() const { return !context || context->err != 0; }

bool RedisConnection::Append(const std::vector<std::string>& arguments) {
  std::vector<const char*> values;
  std::vector<std::size_t> lengths;
  values.reserve(arguments.size());
  lengths.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    values.push_back(argument.data());
    lengths.push_back(argument.size());
  }
  // The lengths go along with the pointers, so values may hold zero bytes. hiredis formats the
  // command into its own output buffer, so the pointers need to last only for this call.
  if (redisAppendCommandArgv(context, static_cast<int>(arguments.size()), values.data(), lengths.data()) !=
      REDIS_OK) {
    error = std::string("sending to Redis: ") + context->errstr;
    return false;
  }
  return true;
}

RedisReplyPtr RedisConnection::Read() {
  void* reply = nullptr;
  // The call first writes out anything still queued, then blocks for the next reply, so replies
  // must be read once per appended command and in the same order.
  if (redisGetReply(context, &reply) != REDIS_OK || !reply) {
    error = std::string("reading from Redis: ") + (context->err ? context->errstr : "no reply");
    if (reply) freeReplyObject(reply);
    return NoReply();
  }
  return RedisReplyPtr(static_cast<redisReply*>(reply), FreeReply);
}

RedisReplyPtr RedisConnection::Command(const std::vector<std::string>& arguments) {
  if (Broken() || !Append(arguments)) return NoReply();
  return Read();
}

std::vector<RedisReplyPtr> RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  std::vector<RedisReplyPtr> replies;
  if (Broken()) return replies;
  for (const auto& command : commands) {
    if (!Append(command)) return replies;
  }
  replies.reserve(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    RedisReplyPtr reply = Read();
    // The replies read so far are dropped, so a caller gets either one reply per command or none.
    if (!reply) return {};
    replies.push_back(std::move(reply));
  }
  return replies;
}

RedisReplyPtr RedisConnection::Script(const std::string& source, const std::string& sha1,
                                      const std::vector<std::string>& keys, const std::vector<std::string>& arguments) {
  // The key count tells Redis where the keys end and the other arguments begin.
  std::vector<std::string> command{"EVALSHA", sha1, std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), arguments.begin(), arguments.end());
  RedisReplyPtr reply = Command(command);
  // NOSCRIPT means Redis did not run anything, so sending the command again cannot apply it twice.
  // A null reply is not an error reply and is returned as it is.
  if (IsError(reply) && std::strncmp(reply->str, "NOSCRIPT", 8) == 0) {
    // EVAL takes the same layout with the source in place of the hash, and Redis then remembers
    // the script for later EVALSHA calls.
    command[0] = "EVAL";
    command[1] = source;
    reply = Command(command);
  }
  return reply;
}

}  // namespace mtserver
