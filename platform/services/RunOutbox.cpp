/*
 * Keeps unsent runs as one file each, named after the ticket. Keep writes a JSON line followed by
 * the raw replay bytes, and Load splits the file at the first newline to get them back. Drop and
 * Holds rebuild the path from the ticket, so a file's name and the ticket inside it must agree. An
 * empty folder name turns the outbox off.
 */
#include "services/RunOutbox.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "store/AtomicFile.h"

namespace mt {
namespace {

namespace fs = std::filesystem;

// A ticket names a file only when it is plain: letters, digits, '-' and '_', 1 to 64 of them.
bool PlainTicket(const std::string& ticket) {
  // No dot or slash passes, so a ticket such as "../a" cannot name a path outside the folder.
  if (ticket.empty() || ticket.size() > 64) return false;
  return std::all_of(ticket.begin(), ticket.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

}  // namespace

std::string RunOutbox::PathOf(const std::string& ticket) const { return folder_ + "/" + ticket + ".run"; }

bool RunOutbox::Keep(const Entry& entry) {
  if (folder_.empty() || !PlainTicket(entry.ticket)) return false;
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    Log::Warning("Leaderboard: cannot make the outbox " + folder_ + ": " + error.message());
    return false;
  }
  // JSON escapes a newline inside a string, so the first raw newline in the file ends the head.
  const nlohmann::json head{{"board", entry.board}, {"score", entry.score}, {"ticket", entry.ticket}};
  return AtomicFile::Write(PathOf(entry.ticket), head.dump() + "\n" + entry.replay, 0600);
}

void RunOutbox::Drop(const std::string& ticket) {
  if (folder_.empty() || !PlainTicket(ticket)) return;
  std::error_code error;
  fs::remove(PathOf(ticket), error);
}

bool RunOutbox::Holds(const std::string& ticket) const {
  std::error_code error;
  return !folder_.empty() && PlainTicket(ticket) && fs::exists(PathOf(ticket), error);
}

std::vector<RunOutbox::Entry> RunOutbox::Load() const {
  std::vector<Entry> entries;
  std::error_code error;
  if (folder_.empty() || !fs::is_directory(folder_, error)) return entries;
  std::vector<std::string> files;
  for (const auto& item : fs::directory_iterator(folder_, error)) {
    // A file set aside as "a1.run.damaged" has the extension ".damaged" and is not loaded again.
    if (item.path().extension() == ".run") files.push_back(item.path().string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    std::string bytes, why;
    if (AtomicFile::Read(path, bytes, why) != AtomicFile::ReadStatus::Read) continue;
    const std::size_t line = bytes.find('\n');
    // Without a newline the head is null, the entry stays empty and the check below sets the file
    // aside.
    const nlohmann::json head =
        line == std::string::npos ? nlohmann::json() : nlohmann::json::parse(bytes.substr(0, line), nullptr, false);
    Entry entry;
    if (head.is_object() && head.value("ticket", "") != "" && head.contains("score") && head["score"].is_number_integer()) {
      entry.ticket = head.value("ticket", "");
      entry.board = head.value("board", "");
      entry.score = head["score"].get<long>();
      entry.replay = bytes.substr(line + 1);
    }
    // A file "b2.run" holding the ticket "a1" counts as damaged, since Drop("a1") would look for
    // "a1.run".
    if (entry.ticket.empty() || entry.board.empty() || entry.replay.empty() || !PlainTicket(entry.ticket) ||
        fs::path(path).filename() != entry.ticket + ".run") {
      Log::Warning("Leaderboard: the kept run " + path + " is damaged; it is set aside");
      AtomicFile::SetAside(path);
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace mt
