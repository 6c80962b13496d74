#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mtserver {

/// Who a request comes from, for the per-address limits and the access log. Without trusted
/// proxies it is the connection's peer, whatever the request says. With them, a request whose
/// peer is a trusted proxy comes from the right-most address of its X-Forwarded-For that is
/// not itself a trusted proxy (each proxy appends the peer it saw, so everything left of that
/// is the client's own say and is not believed). A header from any other peer changes nothing.
class ClientAddress {
 public:
  /// One trusted address or network: an IPv4 or IPv6 address, optionally with a /prefix.
  struct Network {
    std::array<std::uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    int prefixBits = 128;
  };

  /// Parses "ADDRESS" or "ADDRESS/PREFIX"; nothing when it is neither.
  static std::optional<Network> ParseNetwork(std::string_view text);

  /// Trusts the proxies in `trusted` (none: every request comes from its peer).
  explicit ClientAddress(std::vector<Network> trusted = {});

  /// The client's address for a request from `peer` carrying the X-Forwarded-For values
  /// `forwardedFor` (every such header, in order; may be empty).
  std::string Of(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

 private:
  bool Trusted(std::string_view address) const;

  std::vector<Network> trusted;
};

}  // namespace mtserver
