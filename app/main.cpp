/*
 * Gathers the flags from three sources, resolves the data directory and hands both to Game::Run,
 * whose result is the exit code. Each source is first parsed by itself, only so that a bad flag is
 * reported under that source's name. The merged list is then parsed again, and that result is the
 * one the game runs with.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/ExitCode.h"
#include "app/Game.h"
#include "app/SettingsFile.h"

namespace {

// Parses one source of flags; on a bad one, says so (naming `source` when given) and tells why.
std::optional<mergetide::CommandLine> ParseFrom(const std::vector<std::string>& args, const std::string& source) {
  std::string error;
  auto line = mergetide::CommandLine::Parse(args, error);
  // The joined prefix is a temporary that lives until the whole print statement ends, so its
  // c_str() stays valid for the call.
  if (!line) std::fprintf(stderr, "mergetide: %s%s\n", source.empty() ? "" : (source + ": ").c_str(), error.c_str());
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The arguments are parsed alone first, so that help and version still answer when the settings
  // file is broken.
  auto line = ParseFrom(args, "");
  if (!line) return mergetide::kExitBadFlag;
  if (line->help) {
    std::fputs(mergetide::CommandLine::Usage().c_str(), stdout);
    return mergetide::kExitOk;
  }
  if (line->version) {
    std::printf("mergetide %s\n", MERGETIDE_VERSION);
    return mergetide::kExitOk;
  }
  // The player's settings file, then MERGETIDE_SERVER, then the flags, each over the one before.
  std::string error;
  const std::string settingsPath = mergetide::SettingsFile::DefaultPath();
  // No path counts as an empty list of flags, not as a failure.
  auto fileArgs = settingsPath.empty() ? std::vector<std::string>{} : mergetide::SettingsFile::Read(settingsPath, error);
  if (!fileArgs) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return mergetide::kExitBadFlag;
  }
  const char* serverVariable = std::getenv("MERGETIDE_SERVER");
  if (!fileArgs->empty() && !ParseFrom(*fileArgs, settingsPath)) return mergetide::kExitBadFlag;
  if (serverVariable && *serverVariable &&
      !ParseFrom({std::string("--server=") + serverVariable}, "MERGETIDE_SERVER")) {
    return mergetide::kExitBadFlag;
  }
  line = ParseFrom(mergetide::SettingsFile::Merge(*fileArgs, serverVariable, args), "");
  if (!line) return mergetide::kExitBadFlag;

  auto dataDir = mergetide::ResolveDataDirectory(line->dataDir, error);
  if (!dataDir) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return mergetide::kExitUnusable;
  }
  return mergetide::Game::Run(*line, *dataDir);
}
