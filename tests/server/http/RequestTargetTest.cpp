#include "server/http/RequestTarget.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

TEST(RequestTargetTest, PathsAreDecodedAndEndAtTheQueryOrFragment) {
  const struct {
    const char* target;
    const char* path;
  } cases[] = {
      {"/v1/leaderboards/WorldRecords", "/v1/leaderboards/WorldRecords"},
      {"/v1/leaderboards/WorldRecords?period=day", "/v1/leaderboards/WorldRecords"},
      {"/p/12#top", "/p/12"},
      {"/search%3Fq", "/search?q"},        // an encoded '?' is part of the path
      {"/a+b", "/a+b"},                    // '+' is a space only in the query
      {"/%e2%82%AC", "/\xe2\x82\xac"},     // either case of hex digits
      {"/100%", "/100%"},                  // a '%' without two hex digits stays
      {"/%4", "/%4"},
      {"/%zz", "/%zz"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RequestTarget::Path(c.target), c.path) << c.target;
}

TEST(RequestTargetTest, ParamsAreSplitDecodedAndKeptWhenRepeated) {
  const auto params = RequestTarget::Params("/search?q=h%C3%A9llo+w&&limit=5&limit=6&flag&=x&e=#frag&no=1");
  const std::multimap<std::string, std::string> expected = {
      {"q", "h\xc3\xa9llo w"}, {"limit", "5"}, {"limit", "6"}, {"flag", ""}, {"", "x"}, {"e", ""}};
  EXPECT_EQ(params, expected);
  EXPECT_TRUE(RequestTarget::Params("/healthz").empty());
  EXPECT_TRUE(RequestTarget::Params("/healthz?").empty());
  // An encoded '&' or '=' is data, not a separator.
  const auto encoded = RequestTarget::Params("/?a%3Db=c%26d");
  ASSERT_EQ(encoded.size(), 1u);
  EXPECT_EQ(encoded.begin()->first, "a=b");
  EXPECT_EQ(encoded.begin()->second, "c&d");
}

}  // namespace
}  // namespace mtserver
