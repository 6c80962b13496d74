/*
 * Fills a string from OpenSSL; any result but 1 ends the process, so no caller gets the buffer of
 * zeros.
 */
#include "server/auth/SecureRandom.h"

#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>

namespace mtserver {

std::string SecureRandom::Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    std::fputs("mergetide-server: the random source failed\n", stderr);
    std::abort();
  }
  return bytes;
}

}  // namespace mtserver
