#include "render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

}  // namespace
}  // namespace mt
