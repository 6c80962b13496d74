#include "server/core/NameRules.h"

#include <gtest/gtest.h>

#include "server/core/Cursor.h"

namespace mtserver {
namespace {

TEST(NameRules, OneToThirtyTwoCodePointsOfAnyScriptWithoutControls) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"A", true},
      {"Player1a2b", true},
      {"🐳", true},
      {"김민준", true},
      {"Ölçü ناصر 名前", true},
      {std::string(32, 'x'), true},
      {std::string(33, 'x'), false},
      {[] { std::string s; for (int i = 0; i < 32; ++i) s += "🐙"; return s; }(), true},   // 128 bytes, 32 code points
      {[] { std::string s; for (int i = 0; i < 33; ++i) s += "🐙"; return s; }(), false},
      {"", false},
      {"tab\there", false},
      {"new\nline", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {"c1\xc2\x85", false},           // U+0085, a C1 control
      {"\xc0\xaf", false},             // overlong '/'
      {"\xed\xa0\x80", false},         // a surrogate
      {"\xf4\x90\x80\x80", false},     // past U+10FFFF
      {"\xe2\x82", false},             // cut short
      {"\xff", false},
      {"Robert'); DROP TABLE players;--", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NameRules::Valid(c.name), c.valid) << c.name;
}

TEST(Cursor, RoundTripsAndRefusesAnythingElse) {
  const ScoreEntry entry{123, 456, -7};
  EXPECT_EQ(Cursor::Decode(Cursor::Encode(entry)), entry);
  for (const char* bad : {"", "abc", "YzE6MTox", "!!!!", "YzI6MToxOjE"}) EXPECT_FALSE(Cursor::Decode(bad)) << bad;
}

}  // namespace
}  // namespace mtserver
