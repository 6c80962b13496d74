#include "server/rank/RedisAddress.h"

#include <charconv>

namespace mtserver {
namespace {

// Accepts a whole number in low..high and nothing around it: "80x" fails because parsing stops
// before the end. `out` is written only on success, so a default in it survives a failure.
bool ParseNumber(std::string_view text, int low, int high, int& out) {
  if (text.empty()) return false;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present: in "%4" the index 0 + 2 reaches the size 2, so the escape is
    // refused, while "%41" passes and gives "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<RedisAddress> RedisAddress::Parse(std::string_view url, std::string& error) {
  constexpr std::string_view Scheme = "redis://";
  if (url.substr(0, Scheme.size()) != Scheme) {
    error = url.substr(0, 9) == "rediss://" ? "TLS (rediss://) is not supported; use redis:// on a trusted network"
                                             : "a Redis address starts with redis://";
    return std::nullopt;
  }
  std::string_view rest = url.substr(Scheme.size());
  RedisAddress address;
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    constexpr std::string_view Prefix = "prefix=";
    std::string_view query = rest.substr(question + 1);
    rest = rest.substr(0, question);
    std::optional<std::string> prefix;
    // A second option would be hidden inside the prefix, so any raw '&' is refused; a prefix that
    // needs one writes it as %26.
    if (query.substr(0, Prefix.size()) == Prefix && query.find('&') == std::string_view::npos) {
      prefix = PercentDecoded(query.substr(Prefix.size()));
    }
    if (!prefix || prefix->empty()) {
      error = "the only Redis URL option is prefix=KEYPREFIX";
      return std::nullopt;
    }
    address.keyPrefix = *prefix;
  }
  const std::size_t slash = rest.find('/');
  // Without a slash the position is npos and the substring is all of `rest`.
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos) {
    std::string_view database = rest.substr(slash + 1);
    if (!database.empty() && !ParseNumber(database, 0, 1'000'000, address.database)) {
      error = "the Redis database must be a number";
      return std::nullopt;
    }
  }
  // Searching from the right lets a password hold a raw '@'. A raw '/' or '?' in it would already
  // have been cut off above, so those need escapes.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view credentials = authority.substr(0, at);
    authority = authority.substr(at + 1);
    // The first colon ends the user name, so later colons belong to the password: "a:b:c" is user
    // "a" with password "b:c". With no colon, the whole text is the user and the password is
    // empty.
    const std::size_t colon = credentials.find(':');
    auto user = PercentDecoded(credentials.substr(0, colon));
    auto password = PercentDecoded(colon == std::string_view::npos ? std::string_view() : credentials.substr(colon + 1));
    if (!user || !password) {
      error = "a bad percent escape in the Redis credentials";
      return std::nullopt;
    }
    address.user = *user;
    address.password = *password;
  }
  std::string_view host = authority;
  // The brackets keep the colons of an IPv6 address apart from the one before the port; they are
  // stripped from the stored host.
  if (!authority.empty() && authority.front() == '[') {  // [::1]:6379
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      error = "an unclosed [ in the Redis host";
      return std::nullopt;
    }
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':' || !ParseNumber(after.substr(1), 1, 65535, address.port)) {
        error = "the Redis port must be 1..65535";
        return std::nullopt;
      }
    }
  } else {
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      if (!ParseNumber(authority.substr(colon + 1), 1, 65535, address.port)) {
        error = "the Redis port must be 1..65535";
        return std::nullopt;
      }
    }
  }
  if (!host.empty()) address.host = std::string(host);
  return address;
}

std::string RedisAddress::Describe() const {
  return host + ":" + std::to_string(port) + "/" + std::to_string(database);
}

}  // namespace mtserver
