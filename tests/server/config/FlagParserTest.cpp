#include "server/config/FlagParser.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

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

  auto set = Parse({"--port", "0", "--bind", "::1", "--data-dir", "/tmp/x", "--submit-interval", "0",
                    "--submits-per-hour", "5", "--signins-per-minute", "0", "--threads", "8", "--access-log", "off",
                    "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "fd00::/8"},
                   error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->config.port, 0);
  EXPECT_EQ(set->config.bind, "::1");
  EXPECT_EQ(set->config.dataDir, "/tmp/x");
  EXPECT_EQ(set->config.limits.submitIntervalSeconds, 0);
  EXPECT_EQ(set->config.limits.submitsPerHour, 5);
  EXPECT_EQ(set->config.limits.signInsPerMinute, 0);
  EXPECT_EQ(set->config.threads, 8u);
  EXPECT_FALSE(set->config.accessLog);
  EXPECT_EQ(set->config.trustedProxies.size(), 2u);
}

TEST(FlagParser, BadFlagsAreRefusedWithAReason) {
  const std::vector<std::vector<const char*>> cases = {
      {"--port"}, {"--port", "70000"}, {"--port", "80x"}, {"--port", "-1"}, {"--frobnicate", "1"},
      {"--submit-interval", "2.5"}, {"--threads", "0"}, {"--access-log", "maybe"}, {"--data-dir", ""},
      {"--trusted-proxy", "proxy.internal"}, {"--trusted-proxy", "10.0.0.1/40"}, {"--trusted-proxy"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace mtserver
