#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/web/WebLanguage.h"

namespace mtserver {

/// The words of the web pages, read once at start from the game's own text table
/// (assets/localization.json: {"languages": [...], "texts": {key: {language: text}}}).
/// Every key the pages use must be in it with a text in all eight languages, so a page
/// never shows a key name. Read-only after Load, so any thread may read it.
class WebTexts {
 public:
  /// Every key the pages use.
  static const std::vector<std::string_view>& Keys();

  /// The places the table is looked for, in order: next to the executable in `exeDir`
  /// (exeDir/assets/localization.json), in an installed tree (exeDir/../share/mergetide/
  /// localization.json, where an install puts it), then in the source tree `sourceDir`.
  /// Empty folders are left out.
  static std::vector<std::string> Places(const std::string& exeDir, const std::string& sourceDir);
  /// The source tree this server was built from.
  static std::string SourceDir();
  /// The folder of the running executable (from /proc/self/exe); empty when unknown.
  static std::string ExecutableDir();

  /// The table from the first of `places` that exists. Nothing, with `error` naming every
  /// place looked in (or what is wrong with the file found), when none does or it lacks a
  /// text the pages need.
  static std::unique_ptr<WebTexts> Load(const std::vector<std::string>& places, std::string& error);
  /// The table from the file at `path`; nothing and `error` when it is unusable.
  static std::unique_ptr<WebTexts> LoadFile(const std::string& path, std::string& error);

  /// The text of `key` in `language` (a key checked at Load; anything else yields the key).
  const std::string& Get(std::string_view key, const WebLanguage& language) const;
  /// The file the texts came from.
  const std::string& Path() const { return path; }

 private:
  std::string path;
  // key -> texts in the order of WebLanguage::All()
  std::unordered_map<std::string, std::array<std::string, 8>> texts;
};

}  // namespace mtserver
