#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mt {

/// Finds the folder with a program's shipped files (the game's text table, later the
/// server's files), wherever the program was started from. It looks, in this order:
///   1. "<program's folder>/assets" (a folder copied whole, the program beside its files);
///   2. "<program's folder>/../share/<app>" (an installed prefix: bin/ beside share/);
///   3. "<source tree>/assets" of a build folder: a build writes sourceTreeFile, holding the
///      source tree's path, into its root, and the program's folder or one above it has it.
/// The working folder is never searched, so starting the game from anywhere gives the same result.
class AssetLocator {
 public:
  /// The file a build folder's root holds with the path of its source tree.
  static constexpr const char* sourceTreeFile = "mergetide-source-tree.txt";

  /// Looks for the folder of `app` ("mergetide") that holds the file `marker`
  /// ("localization.json"); its path, or nothing. Every folder it tried is added to `looked`.
  static std::optional<std::string> Find(const std::string& app, const std::string& marker,
                                         std::vector<std::string>& looked);
  /// Find from the running program's folder.
  static std::optional<std::string> Find(const std::string& app, const std::string& marker);
  /// Find, starting from `programFolder` instead of the running program's.
  static std::optional<std::string> FindFrom(const std::string& programFolder, const std::string& app,
                                             const std::string& marker, std::vector<std::string>& looked);
  /// The folder of the running program ("" when the system does not say).
  static std::string ProgramFolder();
};

}  // namespace mt
