/*
 * Tracks open connections by raw pointer with weak references, so the map keeps none of them
 * alive; removal also frees the address's place in the cap.
 */
#include "server/http/ConnectionSet.h"

#include <vector>

#include "server/http/HttpConnection.h"

namespace mtserver {

void ConnectionSet::Add(const std::shared_ptr<HttpConnection>& connection) {
  std::lock_guard lock(mutex);
  live.emplace(connection.get(), connection);
}

void ConnectionSet::Remove(HttpConnection* connection, const std::string& address) {
  {
    std::lock_guard lock(mutex);
    live.erase(connection);
  }
  cap.Give(address);
}

void ConnectionSet::InterruptAll() {
  // Outlives the lock below: releasing a last reference runs the destructor, whose Remove locks
  // the same mutex and would deadlock.
  std::vector<std::shared_ptr<HttpConnection>> open;
  {
    std::lock_guard lock(mutex);
    open.reserve(live.size());
    for (const auto& [raw, weak] : live) {
      // Null when the connection is already being destroyed but has not reached Remove.
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  for (const auto& connection : open) connection->Interrupt();
}

std::size_t ConnectionSet::Size() const {
  std::lock_guard lock(mutex);
  return live.size();
}

}  // namespace mtserver
