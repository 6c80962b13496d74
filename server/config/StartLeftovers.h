#pragma once

#include <string>
#include <vector>

namespace mtserver {

/// A failed start leaves nothing behind: this notes, before a start makes anything, which of
/// the data dir's folders and files are already there, and on a failed start removes those the
/// start made (files first, then the folders it made, deepest first, each only while empty).
/// Files that were there before are never touched.
class StartLeftovers {
 public:
  /// Notes what of `dataDir` (and the parent folders up to the first that exists) is there now.
  explicit StartLeftovers(const std::string& dataDir);
  /// Removes what the start made since.
  void RemoveMade() const;

 private:
  std::vector<std::string> newFolders;  // deepest first
  std::vector<std::string> newFiles;
};

}  // namespace mtserver
