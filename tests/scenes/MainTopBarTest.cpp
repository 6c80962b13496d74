#include "scenes/MainTopBar.h"

#include <string>

#include "../play/PlaySession.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "services/LocalizedTextStore.h"
#include "services/SystemLanguage.h"

namespace mergetide::testing {
namespace {

const Language kLanguages[] = {Language::Korean, Language::English, Language::Japanese, Language::Chinese,
                               Language::French, Language::German,  Language::Spanish,  Language::Russian};

// The play scene loaded in one of the eight languages.
class MainTopBarWords : public PlaySession, public ::testing::WithParamInterface<Language> {
 protected:
  void BeforeLoad() override { GameTexts::SetCurrent(GetParam()); }

  static std::string Caption(const char* object) {
    mt::GameObject* found = mt::GameObject::Find(object);
    if (!found) return "<no " + std::string(object) + ">";
    auto* label = found->GetComponent<mt::Text>();
    return label ? label->text() : "<no label on " + std::string(object) + ">";
  }
};

// Every caption of the bar is a text of the table, in the language the scene started in.
TEST_P(MainTopBarWords, EveryCaptionIsInTheSceneLanguage) {
  Frames(2);
  const struct {
    const char* object;
    TextKey key;
  } captions[] = {
      {"NextTextWords", TextKey::NextDongleText},
      {"MyScoreTitleText", TextKey::MyScoreText},
      {"WorldRankTitleText", TextKey::WorldRankText},
      {"LeaderBoardText", TextKey::LeaderBoardText},
  };
  for (const auto& caption : captions) {
    SCOPED_TRACE(caption.object);
    const std::string words = GameTexts::Get(caption.key);
    ASSERT_TRUE(app->Get<mt::LocalizedTextStore>().HasText(TextKeyName(caption.key),
                                                            static_cast<mt::SystemLanguage>(GetParam())));
    EXPECT_EQ(Caption(caption.object), words);
  }
  // The next piece's caption has words of its own in every language but English.
  if (GetParam() != Language::English) {
    EXPECT_NE(Caption("NextTextWords"), "NEXT");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainTopBarWords, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(mt::SystemLanguageName(static_cast<mt::SystemLanguage>(info.param)));
                         });

}  // namespace
}  // namespace mergetide::testing
