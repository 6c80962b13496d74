#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mergetide {

/// The game's own server: when no server is configured and none answers at the default
/// address, the game starts the installed mergetide-server as its child, on a free loopback
/// port, with its data in `<game data dir>/server/` (its log in server.log there), and stops
/// it when the game ends. The child is told to end with the game too (PR_SET_PDEATHSIG), so a
/// game that crashes or is killed leaves no server behind. A second game on the same data
/// finds the first one's server through the address file the server keeps there
/// (`server/address`: its URL, then its process id) and uses it instead of starting another.
class OwnServer {
 public:
  /// The game's default server address, used when it answers and nothing else is configured.
  static constexpr const char* defaultUrl = "http://127.0.0.1:8707";
  /// How long the game waits for its child to answer before its requests go out anyway.
  static constexpr double readySeconds = 10;

  /// Where the server program is looked for, in order, for a game in `programFolder`: its own
  /// prefix (`../bin`, `../sbin`, `../lib/mergetide`), the build folder's own when the game
  /// runs from one (beside it), then each folder of `path` (a PATH-style list).
  static std::vector<std::string> Places(const std::string& programFolder, const std::string& path);
  /// The first of Places that is an executable file, or nothing.
  static std::optional<std::string> FindProgram(const std::string& programFolder, const std::string& path);

  /// True when something takes TCP connections at `url` (http://HOST:PORT on this machine) now.
  static bool Answers(const std::string& url);

  /// The server the game should use when none is configured: the default when it answers,
  /// else another game's own server on this data, else a child started now. Nothing when no
  /// server program is found or it cannot be started (the game then plays offline); `note`
  /// says what happened, for the log. `seed` is handed to the child for its ticket seeds.
  static std::unique_ptr<OwnServer> Start(const std::string& gameDataDir, std::optional<std::uint64_t> seed,
                                          std::string& note);
  /// Stops the child (SIGTERM, then SIGKILL after 10 s) and waits for it.
  ~OwnServer();
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  /// The base address to use.
  const std::string& Url() const { return url; }
  /// True when this game started the server (not the default's or another game's).
  bool Started() const { return pid > 0; }
  /// Waits until the child answers, it has ended, or readySeconds have passed since it started.
  /// Any thread; returns at once for a server that was not started here.
  void WaitUntilReady() const;

 private:
  OwnServer(std::string url, pid_t pid) : url(std::move(url)), pid(pid) {}
  // Starts `program` as the child on `port`; its pid, or -1.
  static pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& logPath);

  std::string url;
  pid_t pid = -1;
  double startedAt = 0;  // monotonic seconds
};

}  // namespace mergetide
