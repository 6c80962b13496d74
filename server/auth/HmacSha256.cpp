/*
 * Computes the HMAC in one OpenSSL call, with size telling how much of the larger buffer was
 * filled.
 */
#include "server/auth/HmacSha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace mtserver {

std::string HmacSha256::Sign(std::string_view key, std::string_view message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), out, &size);
  return std::string(reinterpret_cast<const char*>(out), size);
}

bool HmacSha256::SameBytes(std::string_view a, std::string_view b) {
  // The lengths are compared first, because CRYPTO_memcmp reads the same count from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mtserver
