/*
 * Checks the two escapes that put foreign text into a page: one for HTML text and attributes, one
 * for values in a link's query.
 */
#include "server/web/HtmlEscape.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

TEST(HtmlEscape, MarkupQuotesAndBadBytesCannotLeaveTextOrAnAttribute) {
  // Input counts as plain text, so an existing &amp; is escaped once more. Each bad byte or
  // control character becomes its own U+FFFD. The string with a NUL needs its length, or it would
  // end there.
  const std::pair<std::string, std::string> cases[] = {
      {"Alice", "Alice"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"it's", "it&#39;s"},
      {"a&amp;b", "a&amp;amp;b"},
      {"세계 🐙 Мир", "세계 🐙 Мир"},              // any script and emoji pass as they are
      {"bad\xff\xfe", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},   // not UTF-8
      {"\xc0\xbc", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // an overlong '<'
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"cut\xe2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},     // a sequence cut short
      {std::string("nul\0bell\x07", 9), "nul\xEF\xBF\xBD" "bell\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(HtmlEscape::Of(text), escaped) << text;
}

TEST(HtmlEscape, QueryValuesKeepOnlyUnreservedCharacters) {
  std::string out;
  HtmlEscape::AppendQueryValue(out, "a b&c=\"d\"<é>");
  // Escaping goes byte by byte, so é becomes two escapes, %C3%A9.
  EXPECT_EQ(out, "a%20b%26c%3D%22d%22%3C%C3%A9%3E");
}

}  // namespace
}  // namespace mtserver
