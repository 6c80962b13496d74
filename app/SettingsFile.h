#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mergetide {

/// The settings a player keeps in `$XDG_CONFIG_HOME/mergetide/mergetide.conf` (else
/// `~/.config/mergetide/mergetide.conf`): one `key = value` a line, `#` comments, blank lines
/// skipped. The keys are flags of the command line, which override them:
///   server = URL          the game's server (and only it)
///   own-server = on|off   whether the game may start its own server
///   language = CODE       the language to start in (ES, KR, DE, JP, US, RU, FR, CN)
///   size = WxH            the window size
///   fullscreen = yes|no   fill the display
///   data-dir = DIR        where the game keeps its data
/// The environment's MERGETIDE_SERVER=URL stands between the file and the flags.
class SettingsFile {
 public:
  /// The keys a file may hold.
  static const std::vector<std::string>& Keys();
  /// The file's path for this user ("" when neither XDG_CONFIG_HOME, absolute, nor HOME is set).
  static std::string DefaultPath();
  /// The flags the file at `path` stands for, in its order (`--key=value`, `--fullscreen` for
  /// yes); none for a file that is not there. Nothing, with the file, line and reason in
  /// `error`, for a file that cannot be read, an unknown key or a line that is not `key = value`.
  static std::optional<std::vector<std::string>> Read(const std::string& path, std::string& error);
  /// Every source of flags in order of strength: the file's, MERGETIDE_SERVER's, then `args`.
  static std::vector<std::string> Merge(const std::vector<std::string>& fileArgs, const char* serverVariable,
                                        const std::vector<std::string>& args);
};

}  // namespace mergetide
