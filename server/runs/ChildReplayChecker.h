#pragma once

#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>

#include "server/runs/ReplayChecker.h"

namespace mtserver {

/// Checks each replay in a child process of its own: `program --check-replay SCORE` (the
/// server's own binary, which links the game headless) reads the replay on its standard
/// input and writes one JSON line with its verdict. A process per check keeps the game's
/// engine, which has one application per process, apart from every other check and from the
/// server: a replay that crashed or hung the game would take its child alone.
class ChildReplayChecker : public ReplayChecker {
 public:
  /// Runs `program` for each check.
  explicit ChildReplayChecker(std::string program) : program(std::move(program)) {}

  /// Plays `replay` in a child; a child killed by a signal (a crash, the CPU limit) or one that
  /// answers nonsense is "damaged"; one that cannot run or exits with an error is `unavailable`.
  ReplayCheck Check(const std::string& replay, Score claimed, std::string_view ticket = {},
                    std::uint64_t handOutSeed = 0) override;
  /// Kills the children under way.
  void CancelAll() override;

 private:
  std::string program;
  std::mutex lock;
  std::set<pid_t> running;
  bool cancelled = false;
};

}  // namespace mtserver
