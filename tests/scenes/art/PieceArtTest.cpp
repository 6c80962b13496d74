/*
 * Checks the piece sprites for a round outline, for colours that can be told apart, and for
 * sharing between PieceArt and PieceLooks. Of returns the same sprite each time, so sharing is
 * tested by comparing pointers, while a fresh painting from Make is compared by its pixels.
 */
#include "scenes/art/PieceArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/Sprite.h"
#include "scenes/PieceLooks.h"

namespace mergetide {
namespace {

// The alpha-weighted mean colour of a sprite.
mt::Color MeanColor(const mt::Sprite& s) {
  float r = 0, g = 0, b = 0, a = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      mt::Color c = s.GetPixel(x, y);
      // Weighting by alpha keeps the hidden colour of clear pixels out of the mean.
      r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
    }
  }
  // Divides by the summed alpha, so the sprite needs at least one pixel that is not fully clear.
  return {r / a, g / a, b / a, 1};
}

TEST(PieceArt, EveryLookIsARoundSpriteOneUnitWide) {
  const auto& looks = PieceArt::All();
  ASSERT_EQ(looks.size(), 12u);
  for (const auto& look : looks) {
    SCOPED_TRACE(look->name);
    ASSERT_TRUE(look->hasPixels());
    EXPECT_EQ(look->width, 128);
    EXPECT_EQ(look->height, 128);
    EXPECT_FLOAT_EQ(look->worldSize().x, 1.0f);
    EXPECT_EQ(look->GetPixel(64, 64).a, 1);
    // Clear beyond the disc of radius 64 (the collider's), opaque well inside it.
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        // Measures from the pixel's centre to the disc's centre, which lies on the corner between
        // pixels 63 and 64. Pixel (0, 64) is about 63.502 away and must be clear; pixel (6, 64) is
        // about 57.502 away and must be opaque. The ring between the two limits is left unchecked,
        // which allows a soft edge.
        float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
        if (d > 63.5f) {
          ASSERT_EQ(look->GetPixel(x, y).a, 0) << x << "," << y;
        } else if (d < 58.0f) {
          ASSERT_EQ(look->GetPixel(x, y).a, 1) << x << "," << y;
        }
      }
    }
  }
}

TEST(PieceArt, TheTwelveLooksDifferInColour) {
  const auto& looks = PieceArt::All();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // Starting after i compares each pair once: 12 * 11 / 2 = 66 pairs.
    for (std::size_t j = i + 1; j < looks.size(); ++j) {
      mt::Color a = MeanColor(*looks[i]);
      mt::Color b = MeanColor(*looks[j]);
      // Straight-line distance between the mean colours; a difference in one channel alone must
      // exceed 0.06.
      float distance = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
      EXPECT_GT(distance, 0.06f) << looks[i]->name << " vs " << looks[j]->name;
    }
  }
}

TEST(PieceArt, LooksAreMadeOnceAndServeThePiecesAndThePreview) {
  EXPECT_EQ(PieceArt::Of(3), PieceArt::Of(3));
  EXPECT_EQ(PieceArt::Of(999)->name, "dongle special");
  // 999 names the special look, and a level below zero falls back to it.
  EXPECT_EQ(PieceArt::Of(-4), PieceArt::Of(999));
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(PieceLooks::SpriteOf(level), PieceArt::Of(level));
    EXPECT_EQ(PieceArt::Of(level)->name, "dongle " + std::to_string(level));
  }
  auto preview = PieceLooks::PreviewSprites();
  ASSERT_EQ(preview.size(), 12u);
  // The preview holds levels 0 to 10 at their own index, with the special look last.
  EXPECT_EQ(preview[11], PieceLooks::SpriteOf(999));
  EXPECT_EQ(preview[4], PieceLooks::SpriteOf(4));
  // A fresh painting is the same picture as the cached one (painted on its first use).
  EXPECT_EQ(PieceArt::Make(7)->pixels, PieceArt::Of(7)->Paint().pixels);
}

}  // namespace
}  // namespace mergetide
