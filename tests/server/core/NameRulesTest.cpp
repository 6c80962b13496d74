/*
 * Checks which player names are accepted, which names count as alike, and that a leaderboard
 * cursor survives encoding. Valid judges the raw UTF-8 bytes of a name, and Folded turns a name
 * into the form under which lookalikes compare equal. The tables hold one case per rule, so a
 * changed rule should show up as a few named failures.
 */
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
  // The length limit counts code points, not bytes: 32 four-byte emoji pass and 33 fail. The name
  // with a NUL is built with an explicit length of 5, since the literal alone would end at the NUL
  // and pass as a plain name. Malformed UTF-8 is refused, not repaired.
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

TEST(NameRules, NamesThatHideWhatTheyAreOrDrawNothingAreRefused) {
  struct Case {
    // A plain label for the failure message, as many of these names are invisible or would reorder
    // the text around them.
    const char* what;
    std::string name;
    bool valid;
  };
  // Invisible characters are written as byte escapes so they can be seen here. Some literals are
  // split in two because a hex escape runs on over following hex digits, and the a of ann is one.
  // Marks are counted on the decomposed letter, at most two to a base: é with two more makes three
  // and fails. Joiners are fine between visible emoji, but a name made only of zero-width
  // characters is not.
  const Case cases[] = {
      // bidirectional controls, each of them
      {"right-to-left override", "evil\xE2\x80\xAEgnp.exe", false},
      {"left-to-right embedding", "\xE2\x80\xAA""ann", false},
      {"pop directional formatting", "ann\xE2\x80\xAC", false},
      {"right-to-left isolate", "\xE2\x81\xA7""ann", false},
      {"pop directional isolate", "ann\xE2\x81\xA9", false},
      {"first strong isolate", "\xE2\x81\xA8""ann", false},
      {"right-to-left mark", "ann\xE2\x80\x8F", false},
      {"Arabic letter mark", "\xD8\x9C""ann", false},
      // nothing visible
      {"only spaces", "   ", false},
      {"an ideographic space", "\xE3\x80\x80", false},
      {"only zero-width characters", "\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D", false},
      {"a byte-order mark", "\xEF\xBB\xBF", false},
      {"a Hangul filler", "\xE3\x85\xA4", false},
      {"a blank braille pattern", "\xE2\xA0\x80\xE2\xA0\x80", false},
      {"a combining mark alone", "\xCC\x81", false},
      // combining marks
      {"two marks on a base", "e\xCC\x81\xCC\xA3", true},
      {"three marks on a base", "e\xCC\x81\xCC\xA3\xCC\x88", false},
      {"a precomposed letter and two marks", "é\xCC\xA3\xCC\x88", false},
      {"Zalgo", "Z\xCD\x91\xCD\x92\xCD\x93""a\xCD\x94", false},
      // code points that are not characters, and separators
      {"a private-use code point", "ann\xEE\x80\x80", false},
      {"a private-use plane", "ann\xF3\xB0\x80\x80", false},
      {"an unassigned code point", "ann\xCD\xB8", false},
      {"a noncharacter", "ann\xEF\xBF\xBF", false},
      {"a line separator", "a\xE2\x80\xA8""b", false},
      {"a paragraph separator", "a\xE2\x80\xA9""b", false},
      // what the game's players write
      {"Korean", "김민준", true},
      {"Arabic", "ناصر", true},
      {"Hebrew", "ש\xD6\xB8\xD7\x81לו\xD6\xB9ם", true},
      {"Hindi", "नमस\xE0\xA5\x8Dत\xE0\xA5\x87", true},
      {"Vietnamese", "Nguyễn Thị", true},
      {"an emoji with a skin tone", "👍🏽", true},
      {"a family made with joiners", "👨\xE2\x80\x8D👩\xE2\x80\x8D👧", true},
      {"a keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", true},
      {"a heart with its presentation selector", "❤\xEF\xB8\x8F", true},
      {"a name with a space inside", "Ann Lee", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NameRules::Valid(c.name), c.valid) << c.what;
}

TEST(NameRules, NamesThatLookTheSameFoldToOneForm) {
  struct Case {
    const char* name;
    const char* alike;
  };
  // Folding ignores case, width, composition and zero-width characters, and trims and collapses
  // spaces. ß folds to ss, so Straße and STRASSE meet.
  const Case same[] = {
      {"Ann", "ann"},
      {"Ann", "ＡＮＮ"},           // full width
      {"Ann", "A\xE2\x80\x8Bnn"},        // a zero-width space inside
      {"Ann", "\xEF\xBB\xBF""Ann"},        // a byte-order mark
      {"Ann Lee", " Ann   Lee "},  // spaces at the ends, a run of them inside
      {"Straße", "STRASSE"},
      {"é", "e\xCC\x81"},            // composed or not
      {"ｶﾀｶﾅ", "カタカナ"},          // half-width katakana
      {"ǅ", "dž"},
  };
  // Both sides are folded and compared with each other, so the exact folded text is left open.
  for (const Case& c : same) EXPECT_EQ(NameRules::Folded(c.name), NameRules::Folded(c.alike)) << c.alike;
  // The limits of folding: a run of spaces shrinks to one but does not vanish, so Ann Lee and
  // AnnLee stay apart, and one differing letter in any script keeps names distinct.
  const Case different[] = {{"Ann", "Anne"}, {"Ann Lee", "AnnLee"}, {"김민준", "김민주"}, {"ناصر", "نصر"}};
  for (const Case& c : different) EXPECT_NE(NameRules::Folded(c.name), NameRules::Folded(c.alike)) << c.alike;
}

TEST(Cursor, RoundTripsAndRefusesAnythingElse) {
  // The negative last value makes sure the sign survives the round trip.
  const ScoreEntry entry{123, 456, -7};
  EXPECT_EQ(Cursor::Decode(Cursor::Encode(entry)), entry);
  // Decode answers malformed text, the empty string included, with no entry at all.
  for (const char* bad : {"", "abc", "YzE6MTox", "!!!!", "YzI6MToxOjE"}) EXPECT_FALSE(Cursor::Decode(bad)) << bad;
}

}  // namespace
}  // namespace mtserver
