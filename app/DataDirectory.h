#pragma once

#include <optional>
#include <string>

namespace mergetide {

/// Where the game keeps its files: the --data-dir path, else $XDG_DATA_HOME/mergetide (when
/// it is an absolute path), else ~/.local/share/mergetide. Made if missing; returns nothing (with `error` set) when it can't be.
std::optional<std::string> ResolveDataDirectory(const std::string& requested, std::string& error);

}  // namespace mergetide
