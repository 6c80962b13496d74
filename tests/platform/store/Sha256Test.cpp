#include "store/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "store/Hmac.h"

namespace mt {
namespace {

// The browser build signs with our own SHA-256; a store signed there must check here (OpenSSL).
TEST(Sha256Test, SignsAsOpenSslDoesAtEveryLengthAroundTheBlockEdges) {
  const std::string secret = "a device's secret";
  for (std::size_t length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    std::string message;
    for (std::size_t i = 0; i < length; ++i) message.push_back(static_cast<char>('a' + i * 7 % 26));
    SCOPED_TRACE("a message of " + std::to_string(length) + " bytes");
    EXPECT_EQ(Sha256::Hex(Sha256::Hmac(secret, message)), Hmac::SignHex(secret, message));
  }
  // Keys longer than a block are hashed first; bytes of every value pass through.
  const std::string longKey(131, '\xaa');
  const std::string binary("\x00\xff\x80\x7f", 4);
  EXPECT_EQ(Sha256::Hex(Sha256::Hmac(longKey, binary)), Hmac::SignHex(longKey, binary));
}

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Sha256::Hex(Sha256::Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Hex(Sha256::Of("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 4231, test case 2.
  EXPECT_EQ(Sha256::Hex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace mt
