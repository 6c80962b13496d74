/*
 * Signs messages, compares signatures and overwrites secrets, using the project's own SHA-256
 * under Emscripten and OpenSSL elsewhere. When OpenSSL fails to sign, the result is an empty
 * string, which the comparison refuses.
 */
#include "store/Hmac.h"

#ifdef __EMSCRIPTEN__
#include "store/Sha256.h"
#else
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#endif

namespace mt {

#ifdef __EMSCRIPTEN__
// The browser build has no OpenSSL: the same signatures from our own SHA-256.
std::string Hmac::SignHex(std::string_view secret, std::string_view message) {
  return Sha256::Hex(Sha256::Hmac(secret, message));
}

bool Hmac::SameSignature(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char differ = 0;
  // Gathers differences without an early exit: 'a' ^ 'c' leaves 2, which no later byte can clear.
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

void Hmac::Wipe(std::string& bytes) {
  // Writes through volatile are kept even though clear() follows and nothing reads the zeros.
  volatile char* data = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) data[i] = 0;
  bytes.clear();
}
#else

std::string Hmac::SignHex(std::string_view secret, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const unsigned char* ok =
      HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  if (!ok) return {};
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3f becomes '3', then 'f'.
    hex.push_back(digits[digest[i] >> 4]);
    hex.push_back(digits[digest[i] & 0xF]);
  }
  OPENSSL_cleanse(digest, sizeof digest);
  return hex;
}

bool Hmac::SameSignature(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes from both, so the lengths must match first.
  if (a.size() != b.size() || a.empty()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void Hmac::Wipe(std::string& bytes) {
  // Runs before clear(), which resets the size this needs.
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}

#endif

}  // namespace mt
