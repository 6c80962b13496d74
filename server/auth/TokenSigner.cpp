/*
 * Issue signs a dotted body and appends the signature; Check cuts at the last dot, recomputes the
 * signature over the same bytes and reads the fields only once it matches. Check takes the expiry
 * from the token itself, so a changed lifetime affects new tokens only.
 */
#include "server/auth/TokenSigner.h"

#include <charconv>

#include "server/auth/Base64Url.h"
#include "server/auth/HmacSha256.h"

namespace mtserver {
namespace {

constexpr std::string_view Version = "v1";

// A positive decimal number with no sign, no leading zero and at most 18 digits.
std::optional<std::int64_t> CanonicalNumber(std::string_view text) {
  // 18 digits always fit in a signed 64-bit number, so the value cannot overflow.
  if (text.empty() || text.size() > 18 || text[0] == '0') return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

TokenSigner::TokenSigner(std::string key, std::int64_t lifetimeSeconds)
    : key(std::move(key)), lifetime(lifetimeSeconds) {}

std::string TokenSigner::Issue(PlayerId playerId, Micros now) const {
  // now is in microseconds: 5900000 with a lifetime of 3600 gives 5 + 3600 = 3605.
  const std::int64_t expires = now / 1'000'000 + lifetime;
  std::string body = std::string(Version) + "." + std::to_string(playerId) + "." + std::to_string(expires);
  return body + "." + Base64Url::Encode(HmacSha256::Sign(key, body));
}

std::optional<PlayerId> TokenSigner::Check(std::string_view token, Micros now) const {
  if (token.size() > 128) return std::nullopt;
  // The signature's alphabet has no dot, so the last dot is where the body ends.
  const std::size_t lastDot = token.rfind('.');
  if (lastDot == std::string_view::npos) return std::nullopt;
  const std::string_view body = token.substr(0, lastDot);
  const auto signature = Base64Url::Decode(token.substr(lastDot + 1));
  if (!signature || !HmacSha256::SameBytes(*signature, HmacSha256::Sign(key, body))) return std::nullopt;
  // The signature holds, so the body is ours; still parse it strictly.
  const std::size_t first = body.find('.');
  // With no first dot, npos as the start makes this search fail too. For v1.42.3605 the dots are
  // at 2 and 5, giving 42 and 3605.
  const std::size_t second = body.find('.', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  if (body.substr(0, first) != Version) return std::nullopt;
  const auto player = CanonicalNumber(body.substr(first + 1, second - first - 1));
  const auto expires = CanonicalNumber(body.substr(second + 1));
  // An expiry of 3605 passes through second 3604 and fails from 3605 on.
  if (!player || !expires || now / 1'000'000 >= *expires) return std::nullopt;
  return *player;
}

}  // namespace mtserver
