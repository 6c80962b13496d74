#include "render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/Sprite.h"

namespace mt {
namespace {

struct SizedText {
  const char* text;
  int pixelSize;
};

// One font face serves every size in turn: each picture must be what a rasterizer that
// never drew another size makes of it, however the sizes come one after the other.
TEST(TextRasterizer, EverySizeInTurnDrawsAsAFreshRasterizerDoes) {
  TextRasterizer shared;
  if (shared.fontPath().empty()) GTEST_SKIP() << "no font on this machine";
  const std::vector<SizedText> turns = {
      {"My Score", 40}, {"최고 점수", 64}, {"My Score", 40}, {"ランキング", 17}, {"Touch to Start", 150}, {"My Score", 64},
  };
  for (const SizedText& turn : turns) {
    SCOPED_TRACE(std::string(turn.text) + " at " + std::to_string(turn.pixelSize));
    std::shared_ptr<Sprite> drawn = shared.Render(turn.text, turn.pixelSize, 0, TextAnchor::MiddleCenter);
    std::shared_ptr<Sprite> fresh = TextRasterizer().Render(turn.text, turn.pixelSize, 0, TextAnchor::MiddleCenter);
    ASSERT_TRUE(drawn && fresh);
    EXPECT_EQ(drawn->width, fresh->width);
    EXPECT_EQ(drawn->height, fresh->height);
    EXPECT_EQ(drawn->pixels, fresh->pixels);
  }
}

// The face each language is drawn with, opened alone: Han is shaped as its readers write it.
TEST(TextRasterizer, EachLanguageDrawsWithTheFaceOfItsWritingAndOpensNoOther) {
  if (TextRasterizer().fontPath().find("NotoSansCJK-Regular.ttc") == std::string::npos) {
    GTEST_SKIP() << "the Noto Sans CJK collection is not installed";
  }
  const std::pair<SystemLanguage, const char*> faces[] = {
      {SystemLanguage::Chinese, "Noto Sans CJK SC"},  {SystemLanguage::Korean, "Noto Sans CJK KR"},
      {SystemLanguage::Japanese, "Noto Sans CJK JP"}, {SystemLanguage::English, "Noto Sans CJK JP"},
      {SystemLanguage::French, "Noto Sans CJK JP"},   {SystemLanguage::German, "Noto Sans CJK JP"},
      {SystemLanguage::Spanish, "Noto Sans CJK JP"},  {SystemLanguage::Russian, "Noto Sans CJK JP"},
  };
  for (const auto& [language, family] : faces) {
    SCOPED_TRACE(family);
    TextRasterizer text;
    text.SetLanguage(language);
    for (int size : {20, 48, 33, 20}) ASSERT_TRUE(text.Render("关闭 닫기 閉じる", size, 0, TextAnchor::MiddleCenter));
    EXPECT_EQ(text.faceName(), family);
    EXPECT_EQ(text.facesOpened(), 1u) << "one face, resized for every size";
  }
}

// A change of language that changes the face opens the new one in place of the old; one that
// keeps the face opens nothing. The same Han drawn by the two faces differs.
TEST(TextRasterizer, AChangeOfFaceReopensAndDrawsTheSameWordsAnew) {
  TextRasterizer text;
  if (text.fontPath().find("NotoSansCJK-Regular.ttc") == std::string::npos) {
    GTEST_SKIP() << "the Noto Sans CJK collection is not installed";
  }
  const std::string words = "关闭 说明 门";  // simplified shapes that Japan writes otherwise
  std::shared_ptr<Sprite> japanese = text.Render(words, 40, 0, TextAnchor::MiddleCenter);
  text.SetLanguage(SystemLanguage::French);
  ASSERT_TRUE(text.Render(words, 40, 0, TextAnchor::MiddleCenter));
  EXPECT_EQ(text.facesOpened(), 1u);
  text.SetLanguage(SystemLanguage::Chinese);
  std::shared_ptr<Sprite> chinese = text.Render(words, 40, 0, TextAnchor::MiddleCenter);
  EXPECT_EQ(text.facesOpened(), 2u);
  EXPECT_EQ(text.faceIndex(), 2);
  ASSERT_TRUE(japanese && chinese);
  EXPECT_NE(japanese->pixels, chinese->pixels);
  text.SetLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(text.Render(words, 40, 0, TextAnchor::MiddleCenter)->pixels, japanese->pixels);
  EXPECT_EQ(text.facesOpened(), 3u);
}

TEST(TextRasterizer, TheNotoFaceIndicesOfTheGamesLanguages) {
  const std::pair<SystemLanguage, int> indices[] = {
      {SystemLanguage::Japanese, 0}, {SystemLanguage::Korean, 1},  {SystemLanguage::Chinese, 2},
      {SystemLanguage::ChineseSimplified, 2}, {SystemLanguage::ChineseTraditional, 3},
      {SystemLanguage::English, 0},  {SystemLanguage::Russian, 0}, {SystemLanguage::Unknown, 0}};
  for (auto [language, index] : indices) {
    EXPECT_EQ(TextRasterizer::NotoFaceIndex(language), index) << SystemLanguageName(language);
  }
}

}  // namespace
}  // namespace mt
