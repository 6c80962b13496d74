#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"

namespace mt {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

void ExpectColor(const SoftwareRenderTarget& target, int x, int y, Color expected, float tolerance = 0.02f) {
  Color got = target.PixelAt(x, y);
  EXPECT_NEAR(got.r, expected.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, expected.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, expected.b, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.a, expected.a, tolerance) << "at " << x << "," << y;
}

// 4 x 4 pixels: the top half red, the bottom half blue.
std::shared_ptr<Sprite> RedOverBlue() {
  auto sprite = Sprite::Create("red over blue", 4, 4);
  sprite->AllocatePixels();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) sprite->SetPixel(x, y, y < 2 ? kRed : kBlue);
  }
  return sprite;
}

TEST(SoftwareRenderTargetTest, DrawsASpriteOverItsRectangleOnly) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  target.DrawImage(RedOverBlue(), {10, 10}, {40, 0}, {0, 40}, Color::White());

  ExpectColor(target, 30, 45, kRed);   // upper half of the sprite
  ExpectColor(target, 30, 14, kBlue);  // lower half
  ExpectColor(target, 5, 5, Color::Black());
  ExpectColor(target, 55, 30, Color::Black());
  ExpectColor(target, 30, 52, Color::Black());
  // Bilinear sampling blends across the red-blue seam in the middle.
  Color seam = target.PixelAt(30, 30);
  EXPECT_GT(seam.r, 0.2f);
  EXPECT_GT(seam.b, 0.2f);
}

TEST(SoftwareRenderTargetTest, MirroredAxesFlipThePicture) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  // Origin at the top-left corner and the y axis pointing down: upside down.
  target.DrawImage(RedOverBlue(), {10, 50}, {40, 0}, {0, -40}, Color::White());
  ExpectColor(target, 30, 45, kBlue);
  ExpectColor(target, 30, 14, kRed);
}

TEST(SoftwareRenderTargetTest, TintMultipliesAndTranslucencyBlends) {
  SoftwareRenderTarget target(16, 16);
  target.Clear(Color::White());
  auto white = Sprite::Create("white", 2, 2);
  white->AllocatePixels(Color::White());
  target.DrawImage(white, {0, 0}, {8, 0}, {0, 16}, Color{1, 0.5f, 0, 1});
  target.DrawImage(white, {8, 0}, {8, 0}, {0, 16}, Color{0, 0, 0, 0.5f});
  ExpectColor(target, 3, 8, Color{1, 0.5f, 0, 1});
  ExpectColor(target, 12, 8, Color{0.5f, 0.5f, 0.5f, 1});
}

TEST(SoftwareRenderTargetTest, RotatedSolidRectangleHasSoftEdges) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  // A 30 x 30 square turned 45 degrees about (32, 32), with no pixels: a solid rectangle.
  const float half = 15 * std::sqrt(2.0f);
  Vec2 left{32 - half, 32}, bottom{32, 32 - half}, top{32, 32 + half};
  target.DrawImage(nullptr, left, bottom - left, top - left, kRed);
  ExpectColor(target, 32, 32, kRed);
  ExpectColor(target, 2, 2, Color::Black());
  // Along the slanted edge some pixels are partly covered.
  int partial = 0;
  for (int x = 0; x < 64; ++x) {
    float r = target.PixelAt(x, 40).r;
    if (r > 0.05f && r < 0.95f) ++partial;
  }
  EXPECT_GE(partial, 2);
}

TEST(SoftwareRenderTargetTest, ASpritesTextureIsMadeOnceAndDroppedWithTheSprite) {
  SoftwareRenderTarget target(32, 32);
  auto sprite = RedOverBlue();
  for (int frame = 0; frame < 3; ++frame) {
    target.Clear(Color::Black());
    target.DrawImage(sprite, {0, 0}, {16, 0}, {0, 16}, Color::White());
    target.DrawImage(sprite, {16, 16}, {8, 0}, {0, 8}, Color::White());
  }
  EXPECT_EQ(target.texturesMade(), 1u);

  // New pixels (a new buffer) are seen; a sprite that is gone lets go of its texture.
  sprite->pixels = std::vector<std::uint8_t>(sprite->pixels.size(), 255);
  target.DrawImage(sprite, {0, 0}, {16, 0}, {0, 16}, Color::White());
  EXPECT_EQ(target.texturesMade(), 2u);
  ExpectColor(target, 8, 8, Color::White());
  sprite.reset();
  target.Clear(Color::Black());
  EXPECT_EQ(target.texturesCached(), 0u);
}

TEST(SoftwareRenderTargetTest, FillBelowCurveFillsOnlyUnderTheCurveAndAboveTheBottom) {
  SoftwareRenderTarget target(40, 40);
  target.Clear(Color::Black());
  std::vector<Vec2> curve = {{0, 20}, {20, 30}, {40, 20}};
  target.FillBelowCurve(curve, 1e9f, 5, kBlue);
  ExpectColor(target, 20, 27, kBlue);   // under the peak
  ExpectColor(target, 20, 32, Color::Black());
  ExpectColor(target, 2, 22, Color::Black());  // above the low end
  ExpectColor(target, 2, 10, kBlue);
  ExpectColor(target, 20, 2, Color::Black());  // below the bottom

  // A band follows the curve down by its thickness only.
  target.Clear(Color::Black());
  target.FillBelowCurve(curve, 4, 5, kRed);
  ExpectColor(target, 20, 27, kRed);
  ExpectColor(target, 20, 20, Color::Black());
}

TEST(SoftwareRenderTargetTest, DotIsFullInTheMiddleAndFadesToTheRim) {
  SoftwareRenderTarget target(40, 40);
  target.Clear(Color::Black());
  target.FillDot({20, 20}, 10, Color::White());
  ExpectColor(target, 20, 20, Color::White());
  float rim = target.PixelAt(28, 20).r;
  EXPECT_GT(rim, 0.0f);
  EXPECT_LT(rim, 0.9f);
  ExpectColor(target, 33, 20, Color::Black());
}

TEST(SoftwareRenderTargetTest, SameDrawingGivesSameBytes) {
  auto draw = [] {
    SoftwareRenderTarget target(48, 48);
    target.Clear(Color{0.2f, 0.3f, 0.4f, 1});
    target.DrawImage(RedOverBlue(), {5, 7}, {30, 11}, {-9, 28}, Color{1, 1, 1, 0.8f});
    target.FillDot({30, 30}, 6.5f, Color{1, 1, 0, 0.7f});
    return target.pixels();
  };
  EXPECT_EQ(draw(), draw());
}

}  // namespace
}  // namespace mt
