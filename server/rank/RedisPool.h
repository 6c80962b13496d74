#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "server/rank/RedisAddress.h"
#include "server/rank/RedisConnection.h"

namespace mtserver {

/// A pool of Redis connections shared by every thread of the server. A caller borrows a
/// connection, uses it alone, and gives it back by dropping the lease; a broken one is
/// closed instead of going back. At most `capacity` connections exist; a borrower waits
/// (up to the pool's wait) when all are out. `lock` guards `idle` and `open`.
class RedisPool {
 public:
  class Lease;

  /// A pool for `address` of at most `capacity` connections, each with `timeout` on its
  /// reads and writes. Connects lazily, on first borrow.
  RedisPool(RedisAddress address, std::size_t capacity, std::chrono::milliseconds timeout);
  ~RedisPool();

  /// A connection for the caller alone; an empty lease (and the reason in `error`) when none
  /// could be had in time or a new one failed to connect.
  Lease Borrow(std::string& error);

  /// A borrowed connection; goes back to the pool when dropped, unless it broke.
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    ~Lease();

    /// True when the lease holds a connection.
    explicit operator bool() const { return connection != nullptr; }
    /// The connection.
    RedisConnection* operator->() const { return connection.get(); }

   private:
    friend class RedisPool;
    Lease(RedisPool* pool, std::unique_ptr<RedisConnection> connection);
    void Return();

    RedisPool* pool = nullptr;
    std::unique_ptr<RedisConnection> connection;
  };

 private:
  void GiveBack(std::unique_ptr<RedisConnection> connection);

  const RedisAddress address;
  const std::size_t capacity;
  const std::chrono::milliseconds timeout;
  std::mutex lock;
  std::condition_variable freed;
  std::vector<std::unique_ptr<RedisConnection>> idle;
  std::size_t open = 0;  // connections in existence: idle plus lent
};

}  // namespace mtserver
