/*
 * Turns the configured path macros into functions, so that a changed path needs this source
 * compiled again but not its callers.
 */
#include "support/BuildPaths.h"

namespace mttest {

const char* BuildPaths::SourceDir() { return MERGETIDE_CONFIGURED_SOURCE_DIR; }
const char* BuildPaths::BuildDir() { return MERGETIDE_CONFIGURED_BUILD_DIR; }
const char* BuildPaths::GameBinary() { return MERGETIDE_CONFIGURED_GAME_BINARY; }
const char* BuildPaths::ServerBinary() { return MERGETIDE_CONFIGURED_SERVER_BINARY; }
const char* BuildPaths::Cmake() { return MERGETIDE_CONFIGURED_CMAKE; }

}  // namespace mttest
