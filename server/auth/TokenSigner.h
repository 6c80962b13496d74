#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/model/Ids.h"

namespace mtserver {

/// Bearer tokens: "v1.<player id>.<expiry second>.<signature>", where the signature is the
/// Base64Url HMAC-SHA256 of everything before it under the server's signing key. A check
/// accepts only that one version and algorithm, only canonical numbers, and only before
/// the expiry second; every token expires.
class TokenSigner {
 public:
  /// Signs with `key` (the signing key file's 32 bytes); tokens live `lifetimeSeconds`.
  TokenSigner(std::string key, std::int64_t lifetimeSeconds);

  /// A token for `playerId` made at `now`.
  std::string Issue(PlayerId playerId, Micros now) const;
  /// The player of `token` when its signature holds and it has not expired at `now`.
  std::optional<PlayerId> Check(std::string_view token, Micros now) const;
  /// How long a token lives, in seconds.
  std::int64_t LifetimeSeconds() const { return lifetime; }

 private:
  std::string key;
  std::int64_t lifetime;
};

}  // namespace mtserver
