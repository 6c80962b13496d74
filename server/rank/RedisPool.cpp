/*
 * Lends connections to threads, opening them on demand up to the capacity. Borrow reuses an idle
 * connection or reserves a place in `open` and connects; the Lease hands it back through GiveBack,
 * which keeps it or frees its place. Waiting borrowers and the destructor share the condition
 * `freed`.
 */
#include "server/rank/RedisPool.h"

namespace mtserver {

// A capacity of 0 is raised to 1, since no borrower could ever get a connection otherwise.
RedisPool::RedisPool(RedisAddress address, std::size_t capacity, std::chrono::milliseconds timeout)
    : address(std::move(address)), capacity(capacity == 0 ? 1 : capacity), timeout(timeout) {}

RedisPool::~RedisPool() {
  std::unique_lock guard(lock);
  // Leases point back to the pool, so it waits until every connection lent out has returned or
  // been dropped.
  freed.wait(guard, [&] { return idle.size() == open; });
}

RedisPool::Lease RedisPool::Borrow(std::string& error) {
  {
    std::unique_lock guard(lock);
    if (!freed.wait_for(guard, timeout, [&] { return !idle.empty() || open < capacity; })) {
      error = "every Redis connection stayed busy";
      return Lease();
    }
    if (!idle.empty()) {
      std::unique_ptr<RedisConnection> connection = std::move(idle.back());
      idle.pop_back();
      return Lease(this, std::move(connection));
    }
    ++open;  // a place for the connection made below, outside the lock
  }
  // Connecting can take as long as the timeout, so it runs without the lock and other threads can
  // go on borrowing and returning.
  auto connection = std::make_unique<RedisConnection>(address, timeout);
  if (connection->Broken()) {
    error = connection->Error();
    {
      std::lock_guard guard(lock);
      // Gives up the reserved place, or failed connects would use up the capacity for good.
      --open;
    }
    freed.notify_one();
    return Lease();
  }
  return Lease(this, std::move(connection));
}

void RedisPool::GiveBack(std::unique_ptr<RedisConnection> connection) {
  {
    std::lock_guard guard(lock);
    if (connection->Broken()) {
      --open;
    } else {
      idle.push_back(std::move(connection));
    }
  }
  freed.notify_all();
}

RedisPool::Lease::Lease(RedisPool* pool, std::unique_ptr<RedisConnection> connection)
    : pool(pool), connection(std::move(connection)) {}

RedisPool::Lease::Lease(Lease&& other) noexcept : pool(other.pool), connection(std::move(other.connection)) {
  other.pool = nullptr;
}

RedisPool::Lease& RedisPool::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // The connection held so far goes back first; overwriting it would close it without lowering
    // `open`.
    Return();
    pool = other.pool;
    connection = std::move(other.connection);
    other.pool = nullptr;
  }
  return *this;
}

RedisPool::Lease::~Lease() { Return(); }

void RedisPool::Lease::Return() {
  // A moved-from or already returned lease has no pool, so nothing is given back twice.
  if (pool && connection) pool->GiveBack(std::move(connection));
  pool = nullptr;
}

}  // namespace mtserver
