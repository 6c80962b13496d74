/*
 * Keys an HMAC with the salt, so equal secrets hash alike.
 */
#include "server/auth/DeviceHasher.h"

#include "server/auth/HmacSha256.h"

namespace mtserver {

std::string DeviceHasher::Hash(std::string_view secret) const { return HmacSha256::Sign(salt, secret); }

}  // namespace mtserver
