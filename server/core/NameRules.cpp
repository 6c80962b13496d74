/*
 * Decides whether a name may be used, and reduces a name to a form for comparing look-alikes. Both
 * public methods start with Decode, which turns the bytes into code points and refuses malformed
 * or too long input. The points then pass through UTF-16, which ICU's normalizer works on, and
 * back into code points. Valid checks the points as sent and normalizes only to count marks, while
 * Folded builds new UTF-8 from the normalized text.
 */
#include "server/core/NameRules.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

namespace mtserver {
namespace {

// The name as UTF-16, checked as well-formed UTF-8 of at most MaxCodePoints code points
// without control characters; false otherwise.
bool Decode(std::string_view name, std::vector<UChar32>& points) {
  // `points` gets one element per code point. The lead byte gives the sequence length and the
  // smallest value that length may encode. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC,
  // which is at least 0x800 and kept; C0 80 gives 0, below 0x80, and is refused as overlong.
  std::size_t i = 0;
  while (i < name.size()) {
    const auto lead = static_cast<unsigned char>(name[i]);
    std::uint32_t point = 0;
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
      point = lead;
      length = 1;
    } else if ((lead & 0xe0) == 0xc0) {
      point = lead & 0x1f;
      length = 2;
      minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
      point = lead & 0x0f;
      length = 3;
      minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
      point = lead & 0x07;
      length = 4;
      minimum = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the name is refused here, before the loop below reads its
    // continuation bytes.
    if (i + length > name.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    if (point < minimum || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return false;
    if (point < 0x20 || (point >= 0x7f && point <= 0x9f)) return false;
    i += length;
    points.push_back(static_cast<UChar32>(point));
    // Checked after each point, so decoding stops at the 33rd however long the input is.
    if (points.size() > static_cast<std::size_t>(NameRules::MaxCodePoints)) return false;
  }
  return !points.empty();
}

std::u16string Utf16(const std::vector<UChar32>& points) {
  std::u16string text;
  for (UChar32 point : points) {
    if (U_IS_BMP(point)) {
      text += static_cast<char16_t>(point);
    } else {
      text += static_cast<char16_t>(U16_LEAD(point));
      text += static_cast<char16_t>(U16_TRAIL(point));
    }
  }
  return text;
}

std::vector<UChar32> Points(const std::u16string& text) {
  std::vector<UChar32> points;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size());) {
    UChar32 point = 0;
    // U16_NEXT moves `i` on itself, by one unit or by two for a surrogate pair, which is why the
    // loop header has no step.
    U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), point);
    points.push_back(point);
  }
  return points;
}

// `text` through one of ICU's normalizers; empty when it fails.
std::u16string Normalized(const UNormalizer2* normalizer, const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string out(text.size() * 4 + 16, u'\0');
  const std::int32_t length = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(text.data()),
                                               static_cast<std::int32_t>(text.size()),
                                               reinterpret_cast<UChar*>(out.data()),
                                               static_cast<std::int32_t>(out.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool IsMark(UChar32 point) {
  const std::int8_t type = u_charType(point);
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// True for a character that draws nothing: a space, or a default-ignorable one (zero-width
// characters, the byte-order mark, fillers), or the blank braille pattern.
bool DrawsNothing(UChar32 point) {
  return u_isUWhiteSpace(point) || u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         point == 0x2800;
}

}  // namespace

bool NameRules::Valid(std::string_view name) {
  std::vector<UChar32> points;
  if (!Decode(name, points)) return false;
  bool visible = false;
  for (UChar32 point : points) {
    const std::int8_t type = u_charType(point);
    if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_LINE_SEPARATOR ||
        type == U_PARAGRAPH_SEPARATOR || u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL)) {
      return false;
    }
    // Marks need a base to sit on, so a name of nothing but marks and spaces does not count as
    // visible.
    if (!DrawsNothing(point) && !IsMark(point)) visible = true;
  }
  if (!visible) return false;
  // Marks are counted on the decomposed form, so a precomposed letter counts its accent too.
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status)) return false;
  int marks = 0;
  for (UChar32 point : Points(Normalized(nfd, Utf16(points)))) {
    // Any character that is not a mark starts the count again. A precomposed é followed by two
    // combining marks decomposes to e and three marks, and is refused.
    marks = IsMark(point) ? marks + 1 : 0;
    if (marks > MaxMarksOnABase) return false;
  }
  return true;
}

// A name that does not decode comes back unchanged.
std::string NameRules::Folded(std::string_view name) {
  std::vector<UChar32> points;
  if (!Decode(name, points)) return std::string(name);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
  if (U_FAILURE(status)) return std::string(name);
  std::string out;
  bool space = false;
  for (UChar32 point : Points(Normalized(fold, Utf16(points)))) {
    if (DrawsNothing(point)) {
      // A gap is only noted here and written before the next drawn character, which drops spaces
      // at both ends: "  A  b " gives "a b". A character that draws nothing and is not white space
      // vanishes without leaving a gap.
      space = space || u_isUWhiteSpace(point);
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    // UTF-8 out.
    char bytes[4];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(bytes), length, 4, point, error);
    if (!error) out.append(bytes, static_cast<std::size_t>(length));
  }
  return out;
}

}  // namespace mtserver
