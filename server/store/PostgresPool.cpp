/*
 * Lends database sessions, reusing idle ones and connecting new ones up to a limit. Borrow hands
 * out a Lease, whose end passes the session to GiveBack, which keeps or drops it and wakes
 * waiters. Connecting and closing happen outside the lock.
 */
#include "server/store/PostgresPool.h"

#include <pqxx/except>

namespace mtserver {

// A capacity of 0 becomes 1, or every Borrow would time out.
PostgresPool::PostgresPool(std::string url, std::size_t capacity, std::chrono::milliseconds wait,
                           std::vector<PostgresSession::Statement> statements)
    : url(std::move(url)), capacity(capacity == 0 ? 1 : capacity), wait(wait), statements(std::move(statements)) {}

PostgresPool::~PostgresPool() {
  // Every lease must be back: the store waits for its calls before it goes.
  std::unique_lock guard(lock);
  // No time limit: with 3 open and 2 idle, this blocks until the third returns.
  freed.wait(guard, [&] { return idle.size() == open; });
}

PostgresPool::Lease PostgresPool::Borrow(StoreFailure& failure) {
  {
    std::unique_lock guard(lock);
    const bool ready = freed.wait_for(guard, wait, [&] { return !idle.empty() || open < capacity; });
    if (!ready) {
      failure = StoreFailure{StoreError::Unavailable, "every PostgreSQL connection stayed busy"};
      return Lease();
    }
    if (!idle.empty()) {
      std::unique_ptr<PostgresSession> session = std::move(idle.back());
      idle.pop_back();
      return Lease(this, std::move(session));
    }
    // Counted before connecting, so simultaneous borrowers cannot pass the capacity; a failed
    // connection gives the place back.
    ++open;  // a place for the connection made below, outside the lock
  }
  try {
    return Lease(this, std::make_unique<PostgresSession>(url, statements));
  } catch (const std::exception& error) {
    {
      std::lock_guard guard(lock);
      --open;
    }
    freed.notify_one();
    failure = StoreFailure{StoreError::Unavailable, std::string("cannot connect to PostgreSQL: ") + error.what()};
    return Lease();
  }
}

void PostgresPool::GiveBack(std::unique_ptr<PostgresSession> session, bool broken) {
  // A session that closed unmarked is dropped too.
  const bool keep = !broken && session->Open();
  {
    std::lock_guard guard(lock);
    if (keep) {
      idle.push_back(std::move(session));
    } else {
      --open;
    }
  }
  freed.notify_all();
  // A dropped session closes here, outside the lock.
}

PostgresPool::Lease::Lease(PostgresPool* pool, std::unique_ptr<PostgresSession> session)
    : pool(pool), session(std::move(session)) {}

PostgresPool::Lease::Lease(Lease&& other) noexcept
    : pool(other.pool), session(std::move(other.session)), broken(other.broken) {
  // Leaves the moved-from lease nothing to return.
  other.pool = nullptr;
}

PostgresPool::Lease& PostgresPool::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // The held session goes back first; overwriting it would close it while `open` still counted
    // it.
    Return();
    pool = other.pool;
    session = std::move(other.session);
    broken = other.broken;
    other.pool = nullptr;
  }
  return *this;
}

PostgresPool::Lease::~Lease() { Return(); }

void PostgresPool::Lease::Return() {
  if (pool && session) pool->GiveBack(std::move(session), broken);
  pool = nullptr;
  broken = false;
}

}  // namespace mtserver
