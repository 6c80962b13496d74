/*
 * Checks that a signed token is accepted in exactly one spelling and until its expiry. Each test
 * issues a token with a 32-byte key at a fixed time, then passes changed copies to Check, which
 * yields the player id or nothing. A token is a body of version, player id and expiry, then a dot
 * and the Base64Url text of the HMAC over that body. The helpers rebuild that form by hand, so a
 * refusal can be pinned on the body or on the signature alone.
 */
#include "server/auth/TokenSigner.h"

#include <gtest/gtest.h>

#include "server/auth/Base64Url.h"
#include "server/auth/HmacSha256.h"

namespace mtserver {
namespace {

constexpr Micros Second = 1'000'000;
// In microseconds, as Issue and Check take it, while the lifetime given to the signer is in
// seconds.
constexpr Micros Now = 1'800'000'000 * Second;
const std::string Key(32, 'k');

TEST(TokenSigner, ATokenHoldsForItsLifetimeOnly) {
  const TokenSigner signer(Key, 3600);
  const std::string token = signer.Issue(42, Now);
  EXPECT_EQ(signer.Check(token, Now), 42);
  EXPECT_EQ(signer.Check(token, Now + 3599 * Second), 42);
  // The end is exclusive: with a lifetime of 3600 the token still holds at 3599 seconds and is
  // refused at exactly 3600.
  EXPECT_FALSE(signer.Check(token, Now + 3600 * Second)) << "expired";
}

TEST(TokenSigner, ForgedAndDamagedTokensAreRefused) {
  const TokenSigner signer(Key, 3600);
  const TokenSigner other(std::string(32, 'o'), 3600);
  const std::string token = signer.Issue(42, Now);
  std::string flipped = token;
  // The last character has spare bits, so the one before it is changed, where all six bits belong
  // to the signature. Choosing B when it is already A makes sure the text differs.
  flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == 'A' ? 'B' : 'A';
  // Signs any body correctly, so that a refusal below must come from the body's shape and not from
  // a wrong signature.
  const auto signedBy = [](const std::string& key, const std::string& body) {
    return body + "." + Base64Url::Encode(HmacSha256::Sign(key, body));
  };
  const std::string cases[] = {
      "",
      "v1.42",
      flipped,
      other.Issue(42, Now),                        // another server's key
      token.substr(0, token.size() - 1),           // truncated signature
      "v1.43" + token.substr(5),                   // another player, old signature
      signedBy("", "v1.42.9999999999"),            // empty key
      signedBy(Key, "v2.42.9999999999"),           // another version
      signedBy(Key, "v1.042.9999999999"),          // not canonical
      signedBy(Key, "v1.-42.9999999999"),
      signedBy(Key, "v1.42"),                      // no expiry
      signedBy(Key, "v1.42.9999999999.1"),
      token + "=",
  };
  for (const std::string& forged : cases) EXPECT_FALSE(signer.Check(forged, Now)) << forged;
  // The control for the list above: the helper's own tokens pass when the body is well formed. The
  // expiry 9999999999 is in seconds, far beyond Now.
  EXPECT_EQ(signer.Check(signedBy(Key, "v1.42.9999999999"), Now), 42) << "the same shape, rightly signed";
}

// The standard Base64 spelling of `bytes` (+ and /, padded with =).
std::string StandardBase64(const std::string& bytes) {
  // A 32-byte signature encodes to 43 characters, so the loop below adds one = to reach 44.
  std::string text = Base64Url::Encode(bytes);
  for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (text.size() % 4 != 0) text += '=';
  return text;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  // The byte must be unsigned: a negative char shifted right would index before the start of
  // digits.
  for (unsigned char byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
  return text;
}

// Only the one spelling the server issued holds: every cut, every changed byte, padding and
// the same signature written another way are refused, and the good token still holds after.
TEST(TokenSigner, EveryCutChangePaddingAndOtherSpellingOfAGoodTokenIsRefused) {
  const TokenSigner signer(Key, 3600);
  const std::string token = signer.Issue(42, Now);
  ASSERT_EQ(signer.Check(token, Now), 42);
  // Cuts from both ends, down to the empty string: cut 0 leaves nothing of the front, and the last
  // cut leaves nothing of the back.
  for (std::size_t cut = 0; cut < token.size(); ++cut) {
    EXPECT_FALSE(signer.Check(token.substr(0, cut), Now)) << "cut to " << cut << " bytes";
    EXPECT_FALSE(signer.Check(token.substr(cut + 1), Now)) << "its first " << cut + 1 << " bytes cut off";
  }
  for (std::size_t at = 0; at < token.size(); ++at) {
    for (char other : {'A', 'B', '_', '-', '.', '0', '9', 'z', '\0'}) {
      if (other == token[at]) continue;
      std::string changed = token;
      changed[at] = other;
      EXPECT_FALSE(signer.Check(changed, Now)) << "byte " << at << " made '" << other << "'";
    }
  }
  const std::size_t dot = token.rfind('.');
  const std::string body = token.substr(0, dot);
  const std::string mac = HmacSha256::Sign(Key, body);
  // Proves that mac holds the very bytes the token carries, so the respellings below fail for
  // their form and not for a different signature.
  ASSERT_EQ(Base64Url::Encode(mac), token.substr(dot + 1));
  // The signature's last character carries 4 bits of it and 2 spare ones: set spare bits.
  std::string spareBits = token;
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // 32 bytes are 256 bits: 42 characters carry 252 and the last one the other 4, so its index is a
  // multiple of 4. Setting the lowest bit turns A (0) into B (1), which a lax decoder would read
  // as the same bytes.
  spareBits.back() = alphabet[alphabet.find(token.back()) | 1];
  const std::string spellings[] = {
      token + "=",  token + "==", " " + token, token + " ", token + "\n", token + "\t", token + std::string(1, '\0'),
      body + "." + StandardBase64(mac), body + "." + Hex(mac), body + ".." + Base64Url::Encode(mac),
      "V1" + token.substr(2), body + " ." + Base64Url::Encode(mac), spareBits, token + "." + Base64Url::Encode(mac),
  };
  for (const std::string& spelling : spellings) EXPECT_FALSE(signer.Check(spelling, Now)) << spelling;
  EXPECT_EQ(signer.Check(token, Now), 42);
}

}  // namespace
}  // namespace mtserver
