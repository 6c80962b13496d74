/*
 * Counts open connections per address under one mutex; each successful Take needs one matching
 * Give.
 */
#include "server/http/ConnectionCap.h"

namespace mtserver {

bool ConnectionCap::Take(const std::string& address) {
  std::lock_guard lock(mutex);
  // This adds an entry at 0 for a new address, but a refusal needs a count of at least 1, so no
  // zero entry is left behind.
  std::size_t& count = open[address];
  if (perAddress != 0 && count >= perAddress) return false;
  ++count;
  return true;
}

void ConnectionCap::Give(const std::string& address) {
  std::lock_guard lock(mutex);
  auto found = open.find(address);
  if (found == open.end()) return;
  if (--found->second == 0) open.erase(found);
}

std::size_t ConnectionCap::Open(const std::string& address) const {
  std::lock_guard lock(mutex);
  auto found = open.find(address);
  return found == open.end() ? 0 : found->second;
}

}  // namespace mtserver
