#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Subsystem.h"
#include "services/SystemLanguage.h"

namespace mt {

/// The game's translated texts. The table is a JSON file,
///   {"languages": ["Korean", "English", ...],
///    "texts": {"MyScoreText": {"Korean": "내 점수", "English": "My Score", ...}, ...}}
/// with one entry per text key (the game's key names) and one text per language
/// (SystemLanguage member names). The current language is kept between runs in the plain
/// PreferenceStore under "SelectedLanguage" (its number); at start it is the stored one,
/// else English. Loads on first use. Game thread only.
class LocalizedTextStore : public Subsystem {
 public:
  /// The plain store key that keeps the chosen language.
  static constexpr const char* languageKey = "SelectedLanguage";

  /// Reads the table from DefaultTablePath().
  LocalizedTextStore();
  /// The table's file name inside the asset folder.
  static constexpr const char* tableFileName = "localization.json";

  /// Reads the table from `tablePath`.
  explicit LocalizedTextStore(std::string tablePath);

  /// "localization.json" in the running application's asset folder, else in the one
  /// AssetLocator finds from the program's folder, else "assets/localization.json".
  static std::string DefaultTablePath();

  /// The text of `key` in the current language. A language without that text falls back
  /// to English; a key not in the table yields the key name itself (with a warning once).
  std::string GetText(std::string_view key);
  /// The language now in use.
  SystemLanguage GetCurrentLanguage();
  /// Makes later GetText calls use `language`, and stores the choice.
  void SetCurrentLanguage(SystemLanguage language);

  /// Reads the table from JSON text instead of its file (nothing is read from disk then).
  void LoadTableText(const std::string& text);
  /// True when the table file was read without an error.
  bool tableLoaded();
  /// The languages the table declares, in its order.
  std::vector<SystemLanguage> languages();
  /// The text keys in the table.
  std::vector<std::string> keys();
  /// True when `key` has a non-empty text in `language` (no fallback).
  bool HasText(std::string_view key, SystemLanguage language);
  /// The file the table is read from.
  const std::string& tablePath() const { return tablePath_; }

 private:
  void EnsureLoaded();
  void LoadTable();
  void ParseTable(const std::string& text);
  void WarnOnce(const std::string& what);

  std::string tablePath_;
  std::vector<SystemLanguage> languages_;
  std::map<std::string, std::map<SystemLanguage, std::string>, std::less<>> texts_;
  std::set<std::string> warned_;
  SystemLanguage current_ = SystemLanguage::English;
  bool loaded_ = false;
  bool tableLoaded_ = false;
};

}  // namespace mt
