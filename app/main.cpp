#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/ExitCode.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto line = mergetide::CommandLine::Parse(args, error);
  if (!line) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return mergetide::kExitBadFlag;
  }
  if (line->help) {
    std::fputs(mergetide::CommandLine::Usage().c_str(), stdout);
    return mergetide::kExitOk;
  }
  if (line->version) {
    std::printf("mergetide %s\n", MERGETIDE_VERSION);
    return mergetide::kExitOk;
  }
  auto dataDir = mergetide::ResolveDataDirectory(line->dataDir, error);
  if (!dataDir) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return mergetide::kExitUnusable;
  }
  return mergetide::Game::Run(*line, *dataDir);
}
