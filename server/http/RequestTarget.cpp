/*
 * Cuts a raw request target into its path and query parameters and decodes each piece. The cutting
 * is done on the raw text and the decoding last, so an encoded separator ends up as data inside
 * its piece. Path and Params both drop the fragment before they look for '?', so "/a#b?c" has no
 * query.
 */
#include "server/http/RequestTarget.h"

namespace mtserver {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The target without its fragment.
std::string_view WithoutFragment(std::string_view target) { return target.substr(0, target.find('#')); }

}  // namespace

std::string RequestTarget::Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // The loop's own step passes the third character, and the decoded byte is not looked at
        // again: "%2541" becomes "%41", not "A".
        i += 2;
        continue;
      }
    }
    // An encoded %2B does not reach this line, so it stays a '+' even in a query.
    out += plusIsSpace && c == '+' ? ' ' : c;
  }
  return out;
}

std::string RequestTarget::Path(std::string_view target) {
  const std::string_view whole = WithoutFragment(target);
  return Decode(whole.substr(0, whole.find('?')), false);
}

std::multimap<std::string, std::string> RequestTarget::Params(std::string_view target) {
  std::multimap<std::string, std::string> params;
  const std::string_view whole = WithoutFragment(target);
  const std::size_t question = whole.find('?');
  if (question == std::string_view::npos) return params;
  std::string_view rest = whole.substr(question + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      params.emplace(Decode(pair.substr(0, equals), true),
                     equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1), true));
    }
    // For the last pair `amp` is npos, and npos + 1 wraps to 0, so without this break the same
    // pair would be read forever.
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return params;
}

}  // namespace mtserver
