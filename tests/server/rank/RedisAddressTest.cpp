/*
 * Checks RedisAddress::Parse from both sides: URLs that must yield exact parts, with defaults
 * where a part is left out, and URLs that must yield no address but an error text.
 */
#include "server/rank/RedisAddress.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

struct AddressCase {
  const char* url;
  const char* host;
  int port;
  const char* user;
  const char* password;
  int database;
  const char* prefix = "";
};

TEST(RedisAddressTest, ReadsEveryPartOfARedisUrl) {
  // Escapes are decoded after the URL is split, so the "%40" in a password becomes '@' without
  // ending the credentials. The brackets around an IPv6 host keep its colons apart from the port
  // and are dropped.
  const AddressCase cases[] = {
      {"redis://", "127.0.0.1", 6379, "", "", 0},
      {"redis://cache.internal", "cache.internal", 6379, "", "", 0},
      {"redis://127.0.0.1:6380/2", "127.0.0.1", 6380, "", "", 2},
      {"redis://:p%40ss@host:1", "host", 1, "", "p@ss", 0},
      {"redis://ranker:pw@host/15", "host", 6379, "ranker", "pw", 15},
      {"redis://[::1]:7000", "::1", 7000, "", "", 0},
      {"redis://host/3?prefix=board%3Aa:", "host", 6379, "", "", 3, "board:a:"},
      {"redis://h:1?prefix=p", "h", 1, "", "", 0, "p"},
  };
  for (const AddressCase& c : cases) {
    std::string error;
    auto address = RedisAddress::Parse(c.url, error);
    ASSERT_TRUE(address) << c.url << ": " << error;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->user, c.user) << c.url;
    EXPECT_EQ(address->password, c.password) << c.url;
    EXPECT_EQ(address->database, c.database) << c.url;
    EXPECT_EQ(address->keyPrefix, c.prefix) << c.url;
    // Every string contains the empty one, so a case without a password searches for a character
    // that the description should not hold.
    EXPECT_EQ(address->Describe().find(c.password[0] ? c.password : "\x01"), std::string::npos);
  }
}

TEST(RedisAddressTest, RefusesWhatItCannotUse) {
  for (const char* url : {"http://host", "rediss://host", "redis://host:0", "redis://host:65536", "redis://host:x",
                          "redis://host/db", "redis://:%zz@host", "redis://[::1", "redis://:p%4@host",
                          "redis://host?db=1", "redis://host?prefix=", "redis://host?prefix=a&b=c"}) {
    std::string error;
    EXPECT_FALSE(RedisAddress::Parse(url, error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
}

}  // namespace
}  // namespace mtserver
