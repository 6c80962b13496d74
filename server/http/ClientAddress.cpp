/*
 * Works out the client's address from the connection's peer and the forwarding headers. Addresses
 * are compared as 16 bytes: Bytes parses text into that form, Within matches it against a network,
 * and Text writes it back in one spelling. Networks in the form ParseNetwork returns go to the
 * constructor; Of then consults them through Trusted, first for the peer and then for the hops
 * from the right, until one is not trusted.
 */
#include "server/http/ClientAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace mtserver {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// An IPv4 or IPv6 address as 16 bytes (IPv4 mapped into IPv6, so both spellings are one address).
std::optional<std::array<std::uint8_t, 16>> Bytes(std::string_view text) {
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  // The longest IPv6 text, one ending in a dotted IPv4 address, has 45 characters.
  if (text.empty() || text.size() > 45) return std::nullopt;
  const std::string terminated(text);
  std::array<std::uint8_t, 16> bytes{};
  if (inet_pton(AF_INET, terminated.c_str(), bytes.data() + 12) == 1) {
    bytes[10] = 0xff;
    bytes[11] = 0xff;
    return bytes;
  }
  if (inet_pton(AF_INET6, terminated.c_str(), bytes.data()) == 1) return bytes;
  return std::nullopt;
}

bool IsMappedV4(const std::array<std::uint8_t, 16>& bytes) {
  for (int i = 0; i < 10; ++i) {
    if (bytes[i] != 0) return false;
  }
  return bytes[10] == 0xff && bytes[11] == 0xff;
}

// The address written the usual way (IPv4 dotted, IPv6 compressed).
std::string Text(const std::array<std::uint8_t, 16>& bytes) {
  char out[INET6_ADDRSTRLEN] = {};
  if (IsMappedV4(bytes)) {
    inet_ntop(AF_INET, bytes.data() + 12, out, sizeof out);
  } else {
    inet_ntop(AF_INET6, bytes.data(), out, sizeof out);
  }
  return out;
}

// Compares whole bytes while at least 8 bits remain, then the top bits of one more. With 12 bits
// the masks are 0xff and 0xf0; with 0 bits every address matches.
bool Within(const std::array<std::uint8_t, 16>& address, const ClientAddress::Network& network) {
  int bits = network.prefixBits;
  for (std::size_t i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
    const std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
    if ((address[i] & mask) != (network.bytes[i] & mask)) return false;
  }
  return true;
}

}  // namespace

std::optional<ClientAddress::Network> ClientAddress::ParseNetwork(std::string_view text) {
  const std::size_t slash = text.find('/');
  auto bytes = Bytes(text.substr(0, slash));
  if (!bytes) return std::nullopt;
  Network network{*bytes, 128};
  if (slash != std::string_view::npos) {
    const std::string_view digits = text.substr(slash + 1);
    int prefix = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    const int most = IsMappedV4(*bytes) ? 32 : 128;
    // from_chars accepts a minus sign and stops at the first character that is not a digit, so
    // "-1" and "24x" are refused by the checks on `prefix` and `end`.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || prefix < 0 || prefix > most) {
      return std::nullopt;
    }
    // An IPv4 address fills the last 4 of the 16 bytes, so its prefix counts on from the 96 bits
    // before them: /8 becomes 104.
    network.prefixBits = IsMappedV4(*bytes) ? prefix + 96 : prefix;
  }
  return network;
}

ClientAddress::ClientAddress(std::vector<Network> trusted) : trusted(std::move(trusted)) {}

bool ClientAddress::Trusted(std::string_view address) const {
  auto bytes = Bytes(address);
  if (!bytes) return false;
  for (const Network& network : trusted) {
    if (Within(*bytes, network)) return true;
  }
  return false;
}

std::string ClientAddress::Of(const std::string& peer, const std::vector<std::string>& forwardedFor) const {
  if (trusted.empty() || !Trusted(peer)) return peer;
  // Every hop, left to right, over all the headers as if they were one list.
  std::vector<std::string_view> hops;
  for (const std::string& header : forwardedFor) {
    std::string_view rest = header;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      hops.push_back(Trim(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  std::string client = peer;
  // With headers "A, B" and "C", where C is trusted and B is not, the walk passes C, stops at B
  // and never looks at A. When every hop is trusted, the left-most one is the answer.
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    auto bytes = Bytes(*hop);
    // Not an address: the hop a trusted proxy named is all that is known.
    if (!bytes) break;
    // Written back from the bytes, so different spellings of one address give the same string.
    client = Text(*bytes);
    if (!Trusted(*hop)) break;
  }
  return client;
}

}  // namespace mtserver
