/*
 * Checks the header list: names compare without regard to case, while fields keep their order and
 * repeats are allowed. Add appends, Set leaves one field of a name, and Remove drops them all.
 */
#include "server/http/HttpHeaders.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

TEST(HttpHeadersTest, NamesMatchWhateverTheirCase) {
  HttpHeaders headers;
  headers.Add("Content-Length", "12");
  headers.Add("x-forwarded-for", "10.0.0.1");
  headers.Add("X-FORWARDED-FOR", "10.0.0.2");
  EXPECT_TRUE(headers.Has("content-length"));
  EXPECT_EQ(headers.Get("CONTENT-LENGTH"), "12");
  EXPECT_EQ(headers.Count("X-Forwarded-For"), 2u);
  EXPECT_EQ(headers.All("X-Forwarded-For"), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  // A name that only shares a prefix, or differs by one letter, is another name.
  EXPECT_FALSE(headers.Has("Content-Lengt"));
  EXPECT_FALSE(headers.Has("Content-Lengths"));
  // An absent name reads as an empty value, so only Has tells it from a field that is empty.
  EXPECT_EQ(headers.Get("Cookie"), "");
}

TEST(HttpHeadersTest, SetReplacesEveryFieldOfTheNameAndRemoveDropsThemAll) {
  HttpHeaders headers;
  headers.Add("Vary", "Cookie");
  headers.Add("ETag", "\"a\"");
  headers.Add("vary", "Accept-Language");
  // Two Vary fields around an ETag become one at index 0, and ETag stays at index 1.
  headers.Set("VARY", "Accept-Language, Cookie");
  ASSERT_EQ(headers.Fields().size(), 2u);
  EXPECT_EQ(headers.Fields()[0].second, "Accept-Language, Cookie");  // in the first one's place
  EXPECT_EQ(headers.Fields()[1].first, "ETag");
  // With no field of that name to replace, Set appends one at the end.
  headers.Set("Allow", "GET");
  EXPECT_EQ(headers.Fields().back().first, "Allow");
  headers.Add("allow", "PUT");
  headers.Remove("ALLOW");
  EXPECT_FALSE(headers.Has("Allow"));
  EXPECT_EQ(headers.Fields().size(), 2u);
}

}  // namespace
}  // namespace mtserver
