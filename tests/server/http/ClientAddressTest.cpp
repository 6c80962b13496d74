/*
 * Checks how the client's address is worked out from the connection's peer and the X-Forwarded-For
 * values, and which texts name a network. The header counts only when the peer itself is a trusted
 * proxy; the hops are then walked from the right, past trusted ones, to the first that is not.
 */
#include "server/http/ClientAddress.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

// A text that does not parse fails the test but still yields a default network, so the remaining
// checks run.
ClientAddress::Network Net(const char* text) {
  auto network = ClientAddress::ParseNetwork(text);
  EXPECT_TRUE(network) << text;
  return network.value_or(ClientAddress::Network{});
}

TEST(ClientAddress, WithoutTrustedProxiesThePeerIsTheClient) {
  const ClientAddress none;
  EXPECT_EQ(none.Of("127.0.0.1", {"203.0.113.9"}), "127.0.0.1");
  EXPECT_EQ(none.Of("::1", {"203.0.113.9, 10.0.0.1"}), "::1");
}

TEST(ClientAddress, TheRightMostHopThatIsNotATrustedProxy) {
  // A single address, an IPv4 range and an IPv6 range, so each row below is matched by exact
  // address or by prefix.
  const ClientAddress behind({Net("10.0.0.1"), Net("192.168.0.0/16"), Net("2001:db8::/32")});
  struct Case {
    const char* peer;
    std::vector<std::string> forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      {"10.0.0.1", {"203.0.113.9"}, "203.0.113.9"},
      {"10.0.0.1", {"6.6.6.6, 203.0.113.9"}, "203.0.113.9"},                  // a forged hop in front
      {"10.0.0.1", {"203.0.113.9, 192.168.4.4"}, "203.0.113.9"},              // two trusted proxies
      {"10.0.0.1", {"6.6.6.6", "203.0.113.9 ,\t192.168.4.4"}, "203.0.113.9"},  // several headers, spaces
      {"10.0.0.1", {"192.168.1.1, 10.0.0.1"}, "192.168.1.1"},                  // all trusted: the left-most
      {"10.0.0.1", {}, "10.0.0.1"},                                            // no header: the proxy
      {"10.0.0.1", {"not-an-address, 192.168.4.4"}, "192.168.4.4"},            // garbage: the last known hop
      {"10.0.0.1", {"[2001:db9::5]"}, "2001:db9::5"},
      {"::ffff:10.0.0.1", {"203.0.113.9"}, "203.0.113.9"},                     // an IPv4 peer on a dual stack
      {"2001:db8::1", {"::ffff:203.0.113.9"}, "203.0.113.9"},
      {"10.0.0.2", {"203.0.113.9"}, "10.0.0.2"},                               // a peer not trusted
      {"192.169.0.1", {"203.0.113.9"}, "192.169.0.1"},                         // just outside the network
  };
  for (const Case& c : cases) EXPECT_EQ(behind.Of(c.peer, c.forwardedFor), c.client) << c.peer;
}

TEST(ClientAddress, NetworksParseOrAreRefused) {
  // A bare address is accepted as well as a prefix, and /0 and /32 are the ends of the IPv4 range.
  for (const char* good : {"10.0.0.1", "10.0.0.0/8", "0.0.0.0/0", "::1", "2001:db8::/32", "::/0", "1.2.3.4/32"}) {
    EXPECT_TRUE(ClientAddress::ParseNetwork(good)) << good;
  }
  // One past the longest prefix (33 for IPv4, 129 for IPv6), a missing or non-numeric length, and
  // host names are refused.
  for (const char* bad : {"", "10.0.0", "10.0.0.1/33", "::1/129", "10.0.0.1/", "10.0.0.1/x", "host.example", "/8",
                          "10.0.0.1/-1"}) {
    EXPECT_FALSE(ClientAddress::ParseNetwork(bad)) << bad;
  }
}

}  // namespace
}  // namespace mtserver
