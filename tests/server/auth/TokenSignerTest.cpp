#include "server/auth/TokenSigner.h"

#include <gtest/gtest.h>

#include "server/auth/Base64Url.h"
#include "server/auth/HmacSha256.h"

namespace mtserver {
namespace {

constexpr Micros Second = 1'000'000;
constexpr Micros Now = 1'800'000'000 * Second;
const std::string Key(32, 'k');

TEST(TokenSigner, ATokenHoldsForItsLifetimeOnly) {
  const TokenSigner signer(Key, 3600);
  const std::string token = signer.Issue(42, Now);
  EXPECT_EQ(signer.Check(token, Now), 42);
  EXPECT_EQ(signer.Check(token, Now + 3599 * Second), 42);
  EXPECT_FALSE(signer.Check(token, Now + 3600 * Second)) << "expired";
}

TEST(TokenSigner, ForgedAndDamagedTokensAreRefused) {
  const TokenSigner signer(Key, 3600);
  const TokenSigner other(std::string(32, 'o'), 3600);
  const std::string token = signer.Issue(42, Now);
  std::string flipped = token;
  flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == 'A' ? 'B' : 'A';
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
  EXPECT_EQ(signer.Check(signedBy(Key, "v1.42.9999999999"), Now), 42) << "the same shape, rightly signed";
}

}  // namespace
}  // namespace mtserver
