/*
 * Gathers store changes from many threads into shared transactions. Run queues a job and blocks on
 * its future; Loop, on the writer's own thread, takes the whole queue at once and passes it to
 * CommitGroup. After a commit the promises go to the syncer, which answers them; when the
 * transaction cannot begin or commit, CommitGroup answers them itself. `queueLock` covers only the
 * queue and the stop flag, so callers can go on queueing while a group runs.
 */
#include "server/store/SqliteWriter.h"

#include <sqlite3.h>

namespace mtserver {

namespace {

// The write connection, set to commit without syncing the log: the syncer syncs it before
// anyone hears of the commit. (NORMAL still syncs the log and the file around each checkpoint.)
std::unique_ptr<SqliteConnection> UnsyncedCommits(std::unique_ptr<SqliteConnection> connection) {
  connection->Run("PRAGMA synchronous=NORMAL");
  return connection;
}

// SQLite gives a null or empty name for a temporary or in-memory database; null must not reach
// std::string's constructor.
std::string DatabasePath(SqliteConnection& connection) {
  const char* path = sqlite3_db_filename(connection.Handle(), "main");
  return path != nullptr ? path : "";
}

}  // namespace

// `thread` is the last member, so Loop starts only when the lock, queue and flag it uses exist.
// `this->connection` is the member; the plain name would be the parameter, already moved from.
SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection)
    : connection(UnsyncedCommits(std::move(connection))),
      syncer(DatabasePath(*this->connection)),
      thread([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
  {
    // Setting the flag under the lock keeps it from falling between the writer's check and its
    // wait, where the wake-up would be lost.
    std::lock_guard guard(queueLock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

std::optional<StoreFailure> SqliteWriter::Run(Job job) {
  std::future<std::optional<StoreFailure>> answer;
  {
    std::lock_guard guard(queueLock);
    if (stopping) return StoreFailure{StoreError::Unavailable, "the store is closing"};
    queue.push_back(Pending{std::move(job), {}});
    // The future is taken before the lock is released; after that the writer may swap the queue
    // away, and `queue.back()` would no longer be this job.
    answer = queue.back().done.get_future();
  }
  wake.notify_one();
  return answer.get();
}

void SqliteWriter::Loop() {
  std::vector<Pending> group;
  for (;;) {
    {
      std::unique_lock guard(queueLock);
      wake.wait(guard, [&] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // stopping, and everything handed in is committed
      group.swap(queue);
    }
    CommitGroup(group);
    group.clear();
  }
}

void SqliteWriter::CommitGroup(std::vector<Pending>& group) {
  std::vector<std::optional<StoreFailure>> results(group.size());
  // IMMEDIATE takes the write lock here, so a busy database fails the whole group before a job has
  // run.
  if (!connection->RunKept("BEGIN IMMEDIATE")) {
    const StoreFailure failure = connection->LastFailure("beginning a write");
    for (Pending& pending : group) pending.done.set_value(failure);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    connection->RunKept("SAVEPOINT job");
    try {
      results[i] = group[i].job(*connection);
    } catch (const std::exception& error) {
      results[i] = StoreFailure{StoreError::Internal, std::string("a write failed: ") + error.what()};
    }
    // ROLLBACK TO undoes the job's changes but leaves the savepoint open, so the RELEASE below is
    // needed either way.
    if (results[i]) connection->RunKept("ROLLBACK TO job");
    connection->RunKept("RELEASE job");
  }
  if (!connection->RunKept("COMMIT")) {
    // Read before the rollback, since the next statement on the connection replaces SQLite's last
    // error. A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
    const StoreFailure failure = connection->LastFailure("committing");
    connection->Run("ROLLBACK");
    for (Pending& pending : group) pending.done.set_value(failure);
    return;
  }
  std::vector<Answer> answers;
  answers.reserve(group.size());
  for (std::size_t i = 0; i < group.size(); ++i) answers.push_back(Answer{std::move(group[i].done), std::move(results[i])});
  syncer.AfterSync(std::move(answers));
}

}  // namespace mtserver
