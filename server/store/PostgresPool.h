#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/PostgresSession.h"
#include "server/store/StoreError.h"

namespace mtserver {

/// A pool of PostgreSQL connections shared by every thread of the server. A caller borrows a
/// session, uses it alone, and gives it back by dropping the lease; a lease marked Broken()
/// is closed instead of going back. At most `capacity` sessions exist; a borrower waits for
/// one (up to the pool's wait) when all are out. `lock` guards `idle` and `open`.
class PostgresPool {
 public:
  class Lease;

  /// A pool for `url` of at most `capacity` sessions, each preparing `statements` when it
  /// connects. Connects lazily, on first borrow.
  PostgresPool(std::string url, std::size_t capacity, std::chrono::milliseconds wait,
               std::vector<PostgresSession::Statement> statements);
  ~PostgresPool();

  /// A session for the caller alone; nothing (and `failure` set to Unavailable) when none
  /// could be had in time or a new connection failed.
  Lease Borrow(StoreFailure& failure);

  /// A borrowed session; gives it back to the pool when dropped.
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    ~Lease();

    /// True when the lease holds a session.
    explicit operator bool() const { return session != nullptr; }
    /// The session.
    PostgresSession& operator*() const { return *session; }
    /// The session.
    PostgresSession* operator->() const { return session.get(); }
    /// Says the connection failed: it is closed instead of going back to the pool.
    void Broken() { broken = true; }

   private:
    friend class PostgresPool;
    Lease(PostgresPool* pool, std::unique_ptr<PostgresSession> session);
    void Return();

    PostgresPool* pool = nullptr;
    std::unique_ptr<PostgresSession> session;
    bool broken = false;
  };

 private:
  void GiveBack(std::unique_ptr<PostgresSession> session, bool broken);

  const std::string url;
  const std::size_t capacity;
  const std::chrono::milliseconds wait;
  const std::vector<PostgresSession::Statement> statements;
  std::mutex lock;
  std::condition_variable freed;
  std::vector<std::unique_ptr<PostgresSession>> idle;
  std::size_t open = 0;  // sessions in existence: idle plus lent
};

}  // namespace mtserver
