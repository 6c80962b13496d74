/*
 * Checks the game's text keys, the localization table and the language codes against each other.
 * The key list is not written out here but found by walking the numbers, so a new key is covered
 * without touching the test. The table is then compared both ways: each key needs a text in the
 * eight languages, and each table entry needs a key.
 */
#include "localization/TextKey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "localization/GameTexts.h"
#include "localization/LanguageCode.h"
#include "services/LocalizedTextStore.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

const std::string tablePath = std::string(MERGETIDE_SOURCE_DIR) + "/assets/localization.json";
const Language kLanguages[] = {Language::Korean, Language::English, Language::Japanese, Language::Chinese,
                               Language::French, Language::German,  Language::Spanish,  Language::Russian};

// Every key of the game, in number order: they run from 0 without gaps.
std::vector<TextKey> AllKeys() {
  std::vector<TextKey> keys;
  // The walk ends at the first number named "Unknown", so a gap in the numbering would hide the
  // keys after it.
  for (int value = 0; TextKeyName(static_cast<TextKey>(value)) != "Unknown"; ++value) {
    keys.push_back(static_cast<TextKey>(value));
  }
  return keys;
}

TEST(TextKey, EveryKeyHasItsOwnWordsInEveryLanguageAndTheTableNoOthers) {
  mt::Application app;
  mt::Log::Clear();
  mt::LocalizedTextStore texts(tablePath);
  ASSERT_TRUE(texts.tableLoaded());
  const std::vector<TextKey> keys = AllKeys();
  // Guards against a walk that ends early: numbers 0 to 15 must at least be there, or the loops
  // below would check too little.
  ASSERT_GE(keys.size(), 16u);
  EXPECT_EQ(TextKeyName(TextKey::ReLoginLeaderboard), "ReLoginLeaderboard");
  EXPECT_EQ(static_cast<int>(TextKey::ReLoginLeaderboard), 15) << "existing keys keep their numbers";

  std::set<std::string> names;
  for (TextKey key : keys) {
    const std::string name(TextKeyName(key));
    // The insert reports false when the name is already in the set, which catches two keys sharing
    // one name.
    EXPECT_TRUE(names.insert(name).second) << name << " named twice";
    for (Language language : kLanguages) {
      // The cast works only while Language and SystemLanguage give a language the same number.
      EXPECT_TRUE(texts.HasText(name, static_cast<mt::SystemLanguage>(language)))
          << name << " has no " << mt::SystemLanguageName(static_cast<mt::SystemLanguage>(language)) << " text";
    }
  }
  // The other direction: a table entry that no key names could not be reached through a TextKey.
  for (const std::string& tableKey : texts.keys()) {
    EXPECT_TRUE(names.count(tableKey)) << "the table's '" << tableKey << "' has no TextKey";
  }
}

TEST(TextKey, TheGameReadsItsWordsByKeyInTheCurrentLanguage) {
  mt::Application app;
  GameTexts::SetCurrent(Language::Japanese);
  EXPECT_EQ(GameTexts::Current(), Language::Japanese);
  // The number itself is pinned too, since Language values are cast to SystemLanguage by number.
  EXPECT_EQ(static_cast<int>(GameTexts::Current()), 22);
  EXPECT_EQ(GameTexts::Get(TextKey::CloseText), "閉じる");
  GameTexts::SetCurrent(Language::German);
  EXPECT_EQ(GameTexts::Get(TextKey::CloseText), "Schließen");
}

TEST(LanguageCode, TheEightButtonCodesAndNothingElse) {
  const std::pair<const char*, Language> known[] = {
      {"ES", Language::Spanish}, {"KR", Language::Korean},  {"DE", Language::German}, {"JP", Language::Japanese},
      {"US", Language::English}, {"RU", Language::Russian}, {"FR", Language::French}, {"CN", Language::Chinese}};
  for (const auto& [code, language] : known) EXPECT_EQ(LanguageFromCode(code), language) << code;
  // Full names, numbers as text, and a known code with one character more must all be refused.
  for (const char* unknown : {"", "kr", "EN", "KO", "KRX", " KR", "Korean", "23"}) {
    EXPECT_EQ(LanguageFromCode(unknown), std::nullopt) << "'" << unknown << "'";
  }
}

}  // namespace
}  // namespace mergetide
