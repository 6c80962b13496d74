/*
 * Finds, reads and checks the table of web page words, then serves lookups from memory. Places
 * builds the candidate paths from the folders it is given, Load hands the first one that is a file
 * to LoadFile, and LoadFile checks each entry of Keys in each language before it returns a table.
 * Get relies on the language order in which LoadFile stored the words.
 */
#include "server/web/WebTexts.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace mtserver {

// LoadFile walks this list, so a table row whose key is absent here is not loaded, and Get answers
// that key with "?".
const std::vector<std::string_view>& WebTexts::Keys() {
  static const std::vector<std::string_view> keys = {
      // the game's own words
      "LeaderBoardText", "WorldRankText", "LanguageText",
      // web
      "WebAllTimeText", "WebWeekText", "WebDayText", "WebRankText", "WebPlayerText", "WebScoreText",
      "WebSearchText", "WebSearchButtonText", "WebNoMatchText", "WebEmptyText", "WebNextText", "WebPreviousText",
      "WebBestText", "WebBestMadeText", "WebNotRankedText", "WebNotFoundText", "WebPlayText"};
  return keys;
}

std::vector<std::string> WebTexts::Places(const std::string& exeDir, const std::string& sourceDir) {
  namespace fs = std::filesystem;
  const fs::path table = fs::path("assets") / "localization.json";
  std::vector<std::string> places;
  // With exeDir /opt/game/bin this gives /opt/game/bin/assets/localization.json, and the install
  // path below becomes /opt/game/share/mergetide/localization.json; lexically_normal folds the
  // ".." without touching the disk.
  if (!exeDir.empty()) places.push_back((fs::path(exeDir) / table).lexically_normal().string());
  // An install lays the game's files out as PREFIX/share/mergetide/localization.json; it is
  // looked at before the source tree, so an installed server uses its own files.
  if (!exeDir.empty()) {
    places.push_back((fs::path(exeDir) / ".." / "share" / "mergetide" / table.filename()).lexically_normal().string());
  }
  if (!sourceDir.empty()) places.push_back((fs::path(sourceDir) / table).lexically_normal().string());
  return places;
}

std::string WebTexts::SourceDir() { return MERGETIDE_SOURCE_DIR; }

std::string WebTexts::ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A failed link read gives an empty folder, which Places leaves out.
  return ec ? std::string{} : exe.parent_path().string();
}

std::unique_ptr<WebTexts> WebTexts::Load(const std::vector<std::string>& places, std::string& error) {
  for (const std::string& place : places) {
    std::error_code ec;
    // The first file found decides: if it is unusable, its error is returned and later places are
    // not tried.
    if (std::filesystem::is_regular_file(place, ec)) return LoadFile(place, error);
  }
  error = "cannot find the text table assets/localization.json; looked in";
  for (std::size_t i = 0; i < places.size(); ++i) error += (i == 0 ? " " : ", ") + places[i];
  return nullptr;
}

std::unique_ptr<WebTexts> WebTexts::LoadFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // Catches a file that did not open; an empty one passes here and fails as JSON below.
  if (!file) {
    error = "cannot read the text table " + path;
    return nullptr;
  }
  // Parsing with exceptions off turns bad input into a discarded value, so that is tested before
  // any lookup.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object()) {
    error = "the text table " + path + " is not the expected JSON";
    return nullptr;
  }
  auto table = std::unique_ptr<WebTexts>(new WebTexts);
  table->path = path;
  const auto& all = doc["texts"];
  for (std::string_view key : Keys()) {
    auto row = all.find(std::string(key));
    if (row == all.end() || !row->is_object()) {
      error = "the text table " + path + " has no " + std::string(key);
      return nullptr;
    }
    std::array<std::string, 8> words;
    // The words go in by position in WebLanguage::All(), the order Get indexes by; the array has
    // eight slots, so that list must not grow past eight alone.
    for (std::size_t i = 0; i < WebLanguage::All().size(); ++i) {
      const std::string name(WebLanguage::All()[i].tableName);
      auto word = row->find(name);
      if (word == row->end() || !word->is_string() || word->get<std::string>().empty()) {
        error = "the text table " + path + " has no " + name + " text for " + std::string(key);
        return nullptr;
      }
      words[i] = word->get<std::string>();
    }
    table->texts.emplace(std::string(key), std::move(words));
  }
  return table;
}

const std::string& WebTexts::Get(std::string_view key, const WebLanguage& language) const {
  auto row = texts.find(std::string(key));
  if (row == texts.end()) {
    static const std::string unknown = "?";
    return unknown;
  }
  // The index is the distance from the start of All(), 2 for its third entry, so language must
  // refer to an element of that list and not to a copy.
  const std::size_t index = static_cast<std::size_t>(&language - WebLanguage::All().data());
  return row->second[index < 8 ? index : 0];
}

}  // namespace mtserver
