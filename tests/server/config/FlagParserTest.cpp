/*
 * Checks how command-line flags become a ParsedFlags: the defaults, the accepted spellings, the
 * refused values and the way sources combine. Most tests go through the local Parse helper, which
 * returns nothing and fills the error text when a flag is bad. The last test calls Apply several
 * times on one ParsedFlags, as each source of flags is laid over the ones before it. A default
 * changed in the server has to be changed here too.
 */
#include "server/config/FlagParser.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

// Puts the program name in front, since the parser expects it at index 0 as in main. The vector is
// taken by value, so the insert leaves the caller's list alone, which the loops still print after
// a failure.
std::optional<ParsedFlags> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "mergetide-server");
  return FlagParser::Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(FlagParser, DefaultsAndEveryFlag) {
  std::string error;
  auto defaults = Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->config.port, 8707);
  EXPECT_EQ(defaults->config.bind, "127.0.0.1");
  EXPECT_EQ(defaults->config.limits.submitIntervalSeconds, 2);
  EXPECT_EQ(defaults->config.limits.submitsPerHour, 60);
  EXPECT_EQ(defaults->config.limits.signInsPerMinute, 30);
  EXPECT_TRUE(defaults->config.trustedProxies.empty());
  EXPECT_EQ(defaults->config.connectionsPerAddress, 256u);

  // Each value differs from its default, so a flag that was parsed but not stored would show. Zero
  // is a valid value for the port, the limits and the connection cap, though not for every number:
  // --threads refuses it.
  auto set = Parse({"--port", "0", "--bind", "::1", "--data-dir", "/tmp/x", "--submit-interval", "0",
                    "--submits-per-hour", "5", "--signins-per-minute", "0", "--threads", "8", "--access-log", "off",
                    "--connections-per-address", "0", "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "fd00::/8"},
                   error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->config.port, 0);
  EXPECT_EQ(set->config.bind, "::1");
  EXPECT_EQ(set->config.dataDir, "/tmp/x");
  EXPECT_EQ(set->config.limits.submitIntervalSeconds, 0);
  EXPECT_EQ(set->config.limits.submitsPerHour, 5);
  EXPECT_EQ(set->config.limits.signInsPerMinute, 0);
  EXPECT_EQ(set->config.threads, 8u);
  EXPECT_EQ(set->config.connectionsPerAddress, 0u) << "no cap";
  EXPECT_FALSE(set->config.accessLog);
  // Within one command line a repeated --trusted-proxy adds to the list, and both a single address
  // and a CIDR range are taken.
  EXPECT_EQ(set->config.trustedProxies.size(), 2u);
}

TEST(FlagParser, TicketSeedsAndThePlayerLimitsHaveTheirFlags) {
  std::string error;
  auto defaults = Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->config.ticketSeed, std::nullopt);
  EXPECT_EQ(defaults->config.limits.renamesPerHour, 5);
  EXPECT_EQ(defaults->config.limits.ticketsPerMinute, 30);
  // The seed is 2^64 - 1, the largest unsigned 64-bit value. One more is refused below instead of
  // wrapping round to 0.
  auto set = Parse({"--seed", "18446744073709551615", "--renames-per-hour", "0", "--tickets-per-minute", "7"}, error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->config.ticketSeed, 18446744073709551615ull);
  EXPECT_EQ(set->config.limits.renamesPerHour, 0);
  EXPECT_EQ(set->config.limits.ticketsPerMinute, 7);
  // The first element names its type so that the compiler can deduce the list's element type for
  // the bare braces after it. Each case has a flag and a value, as the failure message reads both.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--seed", "-1"}, {"--seed", "18446744073709551616"},
                                       {"--seed", "7x"}, {"--seed", ""}, {"--renames-per-hour", "-1"},
                                       {"--tickets-per-minute", "many"}}) {
    EXPECT_FALSE(Parse(bad, error)) << bad[0] << " " << bad[1];
  }
}

TEST(FlagParser, BadFlagsAreRefusedWithAReason) {
  // Covers a missing value, a number out of range (ports end at 65535), trailing characters, a
  // fraction where a whole number is due, and an unknown flag. A proxy must be an address, not a
  // host name, and an IPv4 prefix has at most 32 bits, so /40 fails.
  const std::vector<std::vector<const char*>> cases = {
      {"--port"}, {"--port", "70000"}, {"--port", "80x"}, {"--port", "-1"}, {"--frobnicate", "1"},
      {"--submit-interval", "2.5"}, {"--threads", "0"}, {"--access-log", "maybe"}, {"--data-dir", ""},
      {"--connections-per-address", "-1"}, {"--connections-per-address", "many"},
      {"--trusted-proxy", "proxy.internal"}, {"--trusted-proxy", "10.0.0.1/40"}, {"--trusted-proxy"},
  };
  for (const auto& args : cases) {
    // A fresh string for each case, so that a reason left by an earlier one cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(FlagParser, VerifiedSubmitsAreOnByDefaultAndTheirFlagsAreChecked) {
  std::string error;
  auto defaults = Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_TRUE(defaults->config.verify);
  // 1 MiB.
  EXPECT_EQ(defaults->config.replayBodyLimit, 1u << 20);
  EXPECT_EQ(defaults->config.verifyWorkers, 0u);  // one less than the cores, at least 1
  EXPECT_EQ(defaults->config.verifyQueue, 256u);

  // --no-verify takes no value, also as the last flag.
  auto set = Parse({"--replay-body-limit", "65536", "--verify-workers", "3", "--verify-queue", "9", "--no-verify"}, error);
  ASSERT_TRUE(set) << error;
  EXPECT_FALSE(set->config.verify);
  EXPECT_EQ(set->config.replayBodyLimit, 65536u);
  EXPECT_EQ(set->config.verifyWorkers, 3u);
  EXPECT_EQ(set->config.verifyQueue, 9u);

  // The default of 0 workers means a count chosen by the server, yet 0 cannot be asked for by
  // flag. The body limit has bounds at both ends: 67108865 is one byte over 64 MiB, and 100 is too
  // small. After --no-verify the word yes is an argument of its own, and is refused.
  const std::vector<std::vector<const char*>> bad = {
      {"--verify-workers", "0"}, {"--verify-queue", "0"}, {"--replay-body-limit", "100"},
      {"--replay-body-limit", "67108865"}, {"--replay-body-limit"}, {"--no-verify", "yes"},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(FlagParser, EveryValueIsTakenAsFlagEqualsValueToo) {
  std::string error;
  // Only the first = splits flag from value, so --data-dir=/tmp/a=b keeps a=b in the path.
  auto set = Parse({"--port=0", "--bind=::1", "--data-dir=/tmp/a=b", "--access-log=off", "--trusted-proxy=10.0.0.1",
                    "--config=/tmp/s.conf", "--address-file=/tmp/address", "--backup=/tmp/b"},
                   error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->config.port, 0);
  EXPECT_EQ(set->config.bind, "::1");
  EXPECT_EQ(set->config.dataDir, "/tmp/a=b");
  EXPECT_FALSE(set->config.accessLog);
  EXPECT_EQ(set->config.trustedProxies.size(), 1u);
  EXPECT_EQ(set->configFile, "/tmp/s.conf");
  EXPECT_EQ(set->config.addressFile, "/tmp/address");
  EXPECT_EQ(set->backupPath, "/tmp/b");

  // An empty value after = counts as bad, not as a request for the default. Flags that take no
  // value refuse one given with =, and --bind wants a numeric address whose IPv4 parts stay within
  // 255.
  const std::vector<std::vector<const char*>> bad = {
      {"--port="}, {"--no-verify=yes"}, {"--help=1"}, {"--bind=example.org"}, {"--bind", "256.0.0.1"}, {"--bind="},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(FlagParser, LaterFlagsOverrideEarlierOnesAndTheFirstProxyOfASourceReplacesTheList) {
  std::string error;
  ParsedFlags flags;
  ASSERT_TRUE(FlagParser::Apply({"--port", "1", "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "10.0.0.2"}, flags, error));
  ASSERT_TRUE(FlagParser::Apply({"--port=2", "--trusted-proxy=10.0.0.3"}, flags, error));
  EXPECT_EQ(flags.config.port, 2);
  ASSERT_EQ(flags.config.trustedProxies.size(), 1u);
  ASSERT_TRUE(FlagParser::Apply({"--port=3"}, flags, error));
  EXPECT_EQ(flags.config.trustedProxies.size(), 1u) << "a source without proxies keeps the ones before";
}

}  // namespace
}  // namespace mtserver
