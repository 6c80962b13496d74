#pragma once

namespace mttest {

/// Where this build of the tests was configured: its source tree, its build folder and its
/// programs. Compiled into one file of their own, so no other test file holds a path of this
/// clone (ccache then finds them all again in another clone of the same code).
class BuildPaths {
 public:
  /// The source tree.
  static const char* SourceDir();
  /// The build folder.
  static const char* BuildDir();
  /// The game program of this build.
  static const char* GameBinary();
  /// The server program of this build.
  static const char* ServerBinary();
  /// The cmake program that configured this build.
  static const char* Cmake();
};

}  // namespace mttest

#define MERGETIDE_SOURCE_DIR (::mttest::BuildPaths::SourceDir())
#define MERGETIDE_BUILD_DIR (::mttest::BuildPaths::BuildDir())
#define MERGETIDE_BINARY (::mttest::BuildPaths::GameBinary())
#define MERGETIDE_GAME_BINARY (::mttest::BuildPaths::GameBinary())
#define MERGETIDE_SERVER_BINARY (::mttest::BuildPaths::ServerBinary())
#define MERGETIDE_CMAKE (::mttest::BuildPaths::Cmake())
