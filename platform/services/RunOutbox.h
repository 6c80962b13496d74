#pragma once

#include <string>
#include <vector>

namespace mt {

/// The runs a game could not hand to its server yet (no connection, a time-out, a busy
/// server), kept in a folder of the data dir until they are sent, across restarts of the game.
/// One file per run, "<ticket>.run": a JSON head line {"board", "score", "ticket"}, then the
/// replay's bytes; written atomically, so a crash leaves a run whole or not there. A file that
/// cannot be read as a run is set aside as "<file>.damaged" with a warning.
class RunOutbox {
 public:
  /// A kept run.
  struct Entry {
    std::string ticket;
    std::string board;
    long score = 0;
    std::string replay;
  };

  /// An outbox in `folder` (made when a run is first kept); none at all when `folder` is empty.
  explicit RunOutbox(std::string folder) : folder_(std::move(folder)) {}

  /// Keeps `entry` (a run with a ticket; replacing one kept with the same ticket); false when
  /// it could not be written (the log says why) or there is no folder.
  bool Keep(const Entry& entry);
  /// Forgets the run of `ticket`.
  void Drop(const std::string& ticket);
  /// Every kept run, in the order of their tickets' files' names.
  std::vector<Entry> Load() const;
  /// True when a run of `ticket` is kept.
  bool Holds(const std::string& ticket) const;

 private:
  std::string PathOf(const std::string& ticket) const;

  std::string folder_;
};

}  // namespace mt
