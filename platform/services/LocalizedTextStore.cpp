/*
 * Loads a JSON table of translated texts on first use and answers lookups in the current language,
 * falling back to English and then to the key itself. GetText and the other table queries run
 * EnsureLoaded first, which reads the file and then the language stored in PreferenceStore. File
 * and in-memory text both go through ParseTable, which fills languages_ and texts_ and sets
 * tableLoaded_ only at its end. SetCurrentLanguage changes the language and writes it back to the
 * store.
 */
#include "services/LocalizedTextStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Application.h"
#include "core/AssetLocator.h"
#include "core/Log.h"
#include "store/PreferenceStore.h"

namespace mt {
namespace {

constexpr const char* label = "LocalizedTextStore";


}  // namespace

LocalizedTextStore::LocalizedTextStore() : LocalizedTextStore(DefaultTablePath()) {}

LocalizedTextStore::LocalizedTextStore(std::string tablePath) : tablePath_(std::move(tablePath)) {}

std::string LocalizedTextStore::DefaultTablePath() {
  namespace fs = std::filesystem;
  // A configured asset folder wins without a check that the file is in it; LoadTable reports a
  // missing file later.
  if (Application::HasCurrent() && !Application::Current().config().assetDir.empty()) {
    return (fs::path(Application::Current().config().assetDir) / tableFileName).string();
  }
  if (auto folder = AssetLocator::Find("mergetide", tableFileName)) return (fs::path(*folder) / tableFileName).string();
  return (fs::path("assets") / tableFileName).string();
}

void LocalizedTextStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before the load, so a missing or damaged table is tried and logged once, not again on each
  // lookup.
  loaded_ = true;
  LoadTable();

  // The language chosen in an earlier run, else English.
  if (Application::HasCurrent()) {
    auto& prefs = Application::Current().Get<PreferenceStore>();
    if (prefs.HasKey(languageKey)) {
      int stored = prefs.GetInt(languageKey, static_cast<int>(SystemLanguage::English));
      // A number outside the known languages leaves current_ at English. By the name table in
      // SystemLanguage.cpp, 23 gives Korean and 43 gives the warning.
      if (auto language = SystemLanguageFromValue(stored)) {
        current_ = *language;
      } else {
        Log::Warning(std::string(label) + ": the stored language " + std::to_string(stored) +
                     " is unknown; English is used");
      }
    }
  }
}

void LocalizedTextStore::LoadTable() {
  std::ifstream in(tablePath_, std::ios::binary);
  if (!in) {
    Log::Error(std::string(label) + ": the text table " + tablePath_ + " is missing; every text shows its key");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ParseTable(text.str());
}

void LocalizedTextStore::LoadTableText(const std::string& text) {
  // Marks the store as loaded so that no later call reads the file over this text.
  loaded_ = true;
  languages_.clear();
  texts_.clear();
  tableLoaded_ = false;
  ParseTable(text);
}

void LocalizedTextStore::ParseTable(const std::string& text) {
  // With exceptions off, bad JSON gives a discarded value. The checks below run left to right, so
  // no member is looked up before doc is known to be an object that holds it.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array() ||
      !doc.contains("texts") || !doc["texts"].is_object()) {
    Log::Error(std::string(label) + ": the text table " + tablePath_ +
               " is damaged (not the expected JSON); every text shows its key");
    return;
  }

  // 1. The declared languages.
  for (const auto& name : doc["languages"]) {
    auto language = name.is_string() ? SystemLanguageFromName(name.get<std::string>()) : std::nullopt;
    if (!language) {
      Log::Warning(std::string(label) + ": the table names an unknown language " + name.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    languages_.push_back(*language);
  }

  // 2. The texts; a malformed entry is skipped with a warning, the rest still serves.
  for (const auto& [key, perLanguage] : doc["texts"].items()) {
    if (!perLanguage.is_object()) {
      Log::Warning(std::string(label) + ": the entry '" + key + "' is not an object; skipped");
      continue;
    }
    // The row exists from here on even if none of its texts is usable: keys() lists it, HasText is
    // false and GetText shows the key.
    auto& row = texts_[key];
    for (const auto& [name, value] : perLanguage.items()) {
      auto language = SystemLanguageFromName(name);
      if (!language || !value.is_string()) {
        Log::Warning(std::string(label) + ": the text of '" + key + "' in '" + name + "' is not usable; skipped");
        continue;
      }
      row[*language] = value.get<std::string>();
    }
  }
  tableLoaded_ = true;
}

void LocalizedTextStore::WarnOnce(const std::string& what) {
  // insert reports true only for a new message, so a key can warn again when the message names
  // another language.
  if (warned_.insert(what).second) Log::Warning(std::string(label) + ": " + what);
}

std::string LocalizedTextStore::GetText(std::string_view key) {
  EnsureLoaded();
  auto row = texts_.find(key);
  if (row == texts_.end()) {
    // Without a table the load has already logged an error, so single keys add no warnings of
    // their own.
    if (tableLoaded_) WarnOnce("no text for the key '" + std::string(key) + "'; the key name is shown");
    return std::string(key);
  }
  // An empty text counts as missing: with Korean "" and English "Score", a Korean player gets
  // "Score" and the log a warning.
  if (auto text = row->second.find(current_); text != row->second.end() && !text->second.empty()) {
    return text->second;
  }
  if (auto english = row->second.find(SystemLanguage::English);
      english != row->second.end() && !english->second.empty()) {
    WarnOnce("no " + std::string(SystemLanguageName(current_)) + " text for '" + std::string(key) +
             "'; English is shown");
    return english->second;
  }
  WarnOnce("no text for the key '" + std::string(key) + "' in " + std::string(SystemLanguageName(current_)) +
           "; the key name is shown");
  return std::string(key);
}

SystemLanguage LocalizedTextStore::GetCurrentLanguage() {
  EnsureLoaded();
  return current_;
}

void LocalizedTextStore::SetCurrentLanguage(SystemLanguage language) {
  EnsureLoaded();
  // A cast can put any number into the enum, so it is checked before it is kept or stored; a
  // rejected one changes neither.
  if (!SystemLanguageFromValue(static_cast<int>(language))) {
    Log::Warning(std::string(label) + ": language number " + std::to_string(static_cast<int>(language)) +
                 " is not a language; the language stays " + std::string(SystemLanguageName(current_)));
    return;
  }
  current_ = language;
  if (Application::HasCurrent()) {
    auto& prefs = Application::Current().Get<PreferenceStore>();
    prefs.SetInt(languageKey, static_cast<int>(language));
    prefs.Save();
  }
}

bool LocalizedTextStore::tableLoaded() {
  EnsureLoaded();
  return tableLoaded_;
}

std::vector<SystemLanguage> LocalizedTextStore::languages() {
  EnsureLoaded();
  return languages_;
}

std::vector<std::string> LocalizedTextStore::keys() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const auto& [key, row] : texts_) names.push_back(key);
  return names;
}

bool LocalizedTextStore::HasText(std::string_view key, SystemLanguage language) {
  EnsureLoaded();
  auto row = texts_.find(key);
  if (row == texts_.end()) return false;
  auto text = row->second.find(language);
  return text != row->second.end() && !text->second.empty();
}

}  // namespace mt
