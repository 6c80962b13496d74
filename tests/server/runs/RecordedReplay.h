#pragma once

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mtserver {

/// A real game's replay for the server's tests: the game binary of this build plays seed 22
/// headless with its bot, from the play scene, until its first end panel (about 300 s of game
/// time, the shortest the bot plays). Recorded once per build of the game and kept in the
/// build folder, so the test processes share it (one records, the others wait on its lock).
class RecordedReplay {
 public:
  /// The replay's bytes and the end panel's score; `bytes` empty when the game did not record one.
  struct Game {
    std::string bytes;
    std::int64_t score = -1;
  };

  /// The recorded game.
  static const Game& Get() {
    static const Game game = Load();
    return game;
  }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static Game Load() {
    namespace fs = std::filesystem;
    struct stat program {};
    ::stat(MERGETIDE_GAME_BINARY, &program);
    // Named after the game binary's time and size: a rebuilt game records afresh.
    const fs::path folder = fs::path(MERGETIDE_GAME_BINARY).parent_path() / "server-test-replays";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const std::string stem = (folder / ("seed22-" + std::to_string(program.st_mtime) + "-" +
                                        std::to_string(program.st_size))).string();
    const int lock = ::open((stem + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    Game game;
    if (!fs::exists(stem + ".mtreplay")) {
      TempDir sandbox;
      // Port 9 answers nothing: the game plays offline.
      const std::string command = "exec " + std::string(MERGETIDE_GAME_BINARY) +
                                  " --headless --autoplay --seed 22 --seconds 400 --scene Main --server "
                                  "http://127.0.0.1:9 --data-dir '" + sandbox / "data" + "' --trace '" +
                                  sandbox / "trace.jsonl" + "' >/dev/null 2>&1";
      const int status = mttest::RunCommand(command);
      const std::string trace = Read(sandbox / "trace.jsonl");
      std::smatch found;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
          std::regex_search(trace, found, std::regex("\"event\":\"end_panel_shown\",\"score\":([0-9]+)"))) {
        fs::copy_file(sandbox / "data/replays/0001.mtreplay", stem + ".tmp", fs::copy_options::overwrite_existing,
                      ignored);
        std::ofstream(stem + ".score") << found[1].str();
        fs::rename(stem + ".tmp", stem + ".mtreplay", ignored);
      }
    }
    game.bytes = Read(stem + ".mtreplay");
    const std::string score = Read(stem + ".score");
    if (!score.empty()) game.score = std::stoll(score);
    if (lock >= 0) ::close(lock);
    return game;
  }
};

}  // namespace mtserver
