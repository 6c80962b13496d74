#include "scenes/MainTopBar.h"

#include <string>

#include "../play/PlaySession.h"
#include "gui/Image.h"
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

// Once a game runs offline, the best line, the leaderboard status and the world rank speak the
// scene's language too: English keeps its words exactly, the seven others have their own.
TEST_P(MainTopBarWords, TheBestLineAndTheOnlineStatusAreInTheSceneLanguage) {
  manager->GameStart();
  Frames(2);
  const std::string best = GameTexts::Get(TextKey::BestText) + " : 0";
  const std::string status = GameTexts::Get(TextKey::LeaderBoardText) + " : " + GameTexts::Get(TextKey::OfflineText);
  EXPECT_EQ(Caption("MaxScoreText"), best);
  EXPECT_EQ(Caption("LeaderBoardText"), status);
  EXPECT_EQ(Caption("WorldRankText"), GameTexts::Get(TextKey::OfflineText));
  if (GetParam() == Language::English) {
    EXPECT_EQ(best, "Best : 0");
    EXPECT_EQ(status, "Leaderboard : Offline");
  } else {
    EXPECT_NE(best, "Best : 0");
    EXPECT_NE(status, "Leaderboard : Offline");
    // German writes "Online" and "Offline" as English does.
    if (GetParam() != Language::German) {
      EXPECT_NE(GameTexts::Get(TextKey::OfflineText), "Offline");
      EXPECT_NE(GameTexts::Get(TextKey::OnlineText), "Online");
    }
  }
  // The trace tells the bar's words as they now stand.
  const std::string trace = mt::Trace::Captured();
  const std::size_t last = trace.rfind(R"("event":"labels_shown","panel":"TopUI")");
  ASSERT_NE(last, std::string::npos) << trace;
  const std::string line = trace.substr(last, trace.find('\n', last) - last);
  EXPECT_NE(line.find(status), std::string::npos) << line;
  EXPECT_NE(line.find(best), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, MainTopBarWords, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(mt::SystemLanguageName(static_cast<mt::SystemLanguage>(info.param)));
                         });

// The bar is traced when it first shows and when its words change, not at each new score.
class MainTopBarTrace : public PlaySession {};

TEST_F(MainTopBarTrace, TheBarIsTracedWhenItsWordsChangeNotWhenTheScoreCounts) {
  Frames(2);
  EXPECT_EQ(TraceCount("labels_shown\",\"panel\":\"TopUI"), 1);
  manager->GameStart();
  Frames(2);
  EXPECT_EQ(TraceCount("labels_shown\",\"panel\":\"TopUI"), 2) << "the status was added";
  manager->score = 120;
  Frames(2);
  EXPECT_EQ(TraceCount("labels_shown\",\"panel\":\"TopUI"), 2);
}

}  // namespace
}  // namespace mergetide::testing

namespace mergetide::testing {
namespace {

class MainTopBarBadge : public PlaySession {};

TEST_F(MainTopBarBadge, TheStatusBadgeShowsOnlyOnceTheStatusIsKnown) {
  Frames(3);
  EXPECT_EQ(mt::GameObject::Find("LeaderBoardStatus"), nullptr) << "no blank square before the start";
  manager->GameStart();
  Frames(1);
  mt::GameObject* badge = mt::GameObject::Find("LeaderBoardStatus");
  ASSERT_NE(badge, nullptr);
  EXPECT_NE(badge->GetComponent<mt::Image>()->sprite(), nullptr);
}

}  // namespace
}  // namespace mergetide::testing
