/*
 * Draws small scenes into in-memory targets and checks the pixels that come out. The early tests
 * probe hand-picked points, mostly through ExpectColor, where the right colour can be worked out
 * on paper. The last one draws each scene into both SoftwareRenderTarget and
 * ReferenceRenderTarget, and Compare finds the widest byte gap, which must stay within
 * kPixelTolerance. An image is placed by one corner and two edge vectors, so scaling, mirroring
 * and turning all go through those vectors. Drawing coordinates have y pointing up, while sprite
 * rows and the stored bytes start at the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/TextAnchor.h"
#include "platform/render/ReferenceRenderTarget.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "render/TextRasterizer.h"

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
    // Row 0 is the top row, so y < 2 gives the upper half, although a larger y means higher up
    // when the target is read with PixelAt.
    for (int x = 0; x < 4; ++x) sprite->SetPixel(x, y, y < 2 ? kRed : kBlue);
  }
  return sprite;
}

TEST(SoftwareRenderTargetTest, DrawsASpriteOverItsRectangleOnly) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  target.DrawImage(RedOverBlue(), {10, 10}, {40, 0}, {0, 40}, Color::White());

  // Each texel is 10 pixels tall here, with row centres at y = 45, 35, 25 and 15. Red and blue mix
  // only between 25 and 35, so 45 and 14 show pure colours.
  ExpectColor(target, 30, 45, kRed);   // upper half of the sprite
  ExpectColor(target, 30, 14, kBlue);  // lower half
  ExpectColor(target, 5, 5, Color::Black());
  ExpectColor(target, 55, 30, Color::Black());
  ExpectColor(target, 30, 52, Color::Black());
  // Bilinear sampling blends across the red-blue seam in the middle.
  Color seam = target.PixelAt(30, 30);
  // The pixel centre at y = 30.5 lies 0.05 of a texel above the seam, so both colours weigh in at
  // nearly half. Nearest-texel sampling would leave one of them at zero.
  EXPECT_GT(seam.r, 0.2f);
  EXPECT_GT(seam.b, 0.2f);
}

TEST(SoftwareRenderTargetTest, MirroredAxesFlipThePicture) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  // Origin at the top-left corner and the y axis pointing down: upside down.
  target.DrawImage(RedOverBlue(), {10, 50}, {40, 0}, {0, -40}, Color::White());
  // The picture still covers y = 10 to 50, so the same two points as in the unmirrored test must
  // swap colours.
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
  // Black at half alpha over white gives 0 * 0.5 + 1 * 0.5 = 0.5 in each colour, while alpha comes
  // back to 0.5 + 1 * 0.5 = 1.
  ExpectColor(target, 12, 8, Color{0.5f, 0.5f, 0.5f, 1});
}

TEST(SoftwareRenderTargetTest, RotatedSolidRectangleHasSoftEdges) {
  SoftwareRenderTarget target(64, 64);
  target.Clear(Color::Black());
  // A 30 x 30 square turned 45 degrees about (32, 32), with no pixels: a solid rectangle.
  const float half = 15 * std::sqrt(2.0f);
  // Half the diagonal is about 21.2, so the corners sit near (10.8, 32), (32, 10.8) and (32,
  // 53.2). The edge vectors from the left corner are then about (21.2, -21.2) and (21.2, 21.2),
  // each 30 long.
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
  // Row 40 has its centre 8.5 above the middle, so the edges cross it near x = 32 - 12.7 and 32 +
  // 12.7. Each crossing must leave at least one partly covered pixel, hence two.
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
  // Six draws over three frames, at two sizes, must share one texture: neither Clear nor a change
  // of size may cause a rebuild.
  EXPECT_EQ(target.texturesMade(), 1u);

  // New pixels (a new buffer) are seen; a sprite that is gone lets go of its texture.
  sprite->pixels = std::vector<std::uint8_t>(sprite->pixels.size(), 255);
  // The replacement vector was allocated while the old one was still alive, so its buffer address
  // is sure to differ even though the size is the same.
  target.DrawImage(sprite, {0, 0}, {16, 0}, {0, 16}, Color::White());
  EXPECT_EQ(target.texturesMade(), 2u);
  ExpectColor(target, 8, 8, Color::White());
  sprite.reset();
  target.Clear(Color::Black());
  // The count is read after a Clear, so the test does not settle whether the texture goes at the
  // reset or at that Clear. It does require that the target not keep the sprite alive.
  EXPECT_EQ(target.texturesCached(), 0u);
}

TEST(SoftwareRenderTargetTest, FillBelowCurveFillsOnlyUnderTheCurveAndAboveTheBottom) {
  SoftwareRenderTarget target(40, 40);
  target.Clear(Color::Black());
  std::vector<Vec2> curve = {{0, 20}, {20, 30}, {40, 20}};
  // The arguments after the curve are the thickness and the bottom. A thickness of 1e9 never runs
  // out here, so the bottom at y = 5 ends the fill.
  target.FillBelowCurve(curve, 1e9f, 5, kBlue);
  ExpectColor(target, 20, 27, kBlue);   // under the peak
  ExpectColor(target, 20, 32, Color::Black());
  // At x = 2.5 the curve stands at 20 + 2.5 / 2 = 21.25, just below this pixel's centre at 22.5. A
  // fill up to the peak's height would colour it.
  ExpectColor(target, 2, 22, Color::Black());  // above the low end
  ExpectColor(target, 2, 10, kBlue);
  ExpectColor(target, 20, 2, Color::Black());  // below the bottom

  // A band follows the curve down by its thickness only.
  target.Clear(Color::Black());
  target.FillBelowCurve(curve, 4, 5, kRed);
  // Near the peak the band reaches from about 29.75 down to 25.75, so y = 27 is inside it and y =
  // 20 is not.
  ExpectColor(target, 20, 27, kRed);
  ExpectColor(target, 20, 20, Color::Black());
}

TEST(SoftwareRenderTargetTest, DotIsFullInTheMiddleAndFadesToTheRim) {
  SoftwareRenderTarget target(40, 40);
  target.Clear(Color::Black());
  target.FillDot({20, 20}, 10, Color::White());
  ExpectColor(target, 20, 20, Color::White());
  // This pixel's centre is about 8.5 from the middle, inside the radius of 10, so it must be
  // dimmed but not empty.
  float rim = target.PixelAt(28, 20).r;
  EXPECT_GT(rim, 0.0f);
  EXPECT_LT(rim, 0.9f);
  ExpectColor(target, 33, 20, Color::Black());
}

// Both runs build their own target and sprite, so nothing carries over between them. The bytes
// must match exactly, with slanted axes, translucency and a soft dot all bringing in rounding.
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

TEST(SoftwareRenderTargetTest, ShapesFarOffTheTargetOrNotANumberDrawNothing) {
  // 1e30, and twice that, fit in a float but far exceed an int, and converting such a value or a
  // NaN to int is undefined in C++. Bounds therefore have to be limited before they become pixel
  // indices.
  const float far = 1e30f, nan = std::nanf("");
  const std::vector<std::function<void(SoftwareRenderTarget&)>> draws = {
      [&](SoftwareRenderTarget& t) { t.DrawImage(RedOverBlue(), {far, far}, {10, 0}, {0, 10}, Color::White()); },
      [&](SoftwareRenderTarget& t) { t.DrawImage(nullptr, {-far, 5}, {10, 0}, {0, 10}, kRed); },
      [&](SoftwareRenderTarget& t) { t.DrawImage(nullptr, {nan, 5}, {10, 0}, {0, 10}, kRed); },
      [&](SoftwareRenderTarget& t) {
        std::vector<Vec2> curve = {{far, 10}, {2 * far, 12}};
        t.FillBelowCurve(curve, 1e9f, 0, kBlue);
      },
      [&](SoftwareRenderTarget& t) {
        std::vector<Vec2> curve = {{0, -far}, {30, -far}};
        // The bottom lies below the curve, so this is a real, non-empty band that is merely out of
        // view, not one rejected for being upside down.
        t.FillBelowCurve(curve, 5, -2 * far, kBlue);
      },
      [&](SoftwareRenderTarget& t) { t.FillDot({far, -far}, 4, Color::White()); },
  };
  for (std::size_t i = 0; i < draws.size(); ++i) {
    SoftwareRenderTarget target(32, 32);
    target.Clear(Color::Black());
    // Taken after the Clear, so the comparison sees only what the draw itself changed.
    const std::vector<std::uint8_t> before = target.pixels();
    draws[i](target);
    EXPECT_EQ(target.pixels(), before) << "drawing " << i;
  }
}

// A picture with everything the fast paths treat apart: a soft round piece with a
// coloured rim and clear corners, and a hard-edged checker that shows any shift in sampling.
std::shared_ptr<Sprite> PiecePicture() {
  auto sprite = Sprite::Create("piece", 96, 96);
  sprite->AllocatePixels();
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const float d = std::hypot(x + 0.5f - 48, y + 0.5f - 48);
      // Alpha is 1 up to 45.5 from the centre and 0 from 46.5 on, a ramp one pixel wide. At d = 46
      // it is 0.5.
      const float a = std::clamp(46.5f - d, 0.0f, 1.0f);
      sprite->SetPixel(x, y, d > 40 ? Color{0.9f, 0.3f, 0.1f, a} : Color{0.2f + x / 200.0f, 0.7f, 0.4f + y / 300.0f, a});
    }
  }
  return sprite;
}

std::shared_ptr<Sprite> CheckerPicture() {
  auto sprite = Sprite::Create("checker", 40, 24);
  sprite->AllocatePixels();
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      // Cells are 4 x 4 texels. Dark ones are opaque throughout, but light ones drop to 0.6 alpha
      // from row 12 down, so one picture exercises both opaque and blended runs.
      sprite->SetPixel(x, y, dark ? Color{0.1f, 0.1f, 0.3f, 1} : Color{1, 0.95f, 0.6f, y < 12 ? 1.0f : 0.6f});
    }
  }
  return sprite;
}

// An opaque backdrop with soft gradients and hard stripes.
std::shared_ptr<Sprite> BackdropPicture() {
  auto sprite = Sprite::Create("backdrop", 45, 100);
  sprite->AllocatePixels();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 45; ++x) {
      // Integer division cuts the picture into blocks of 3 x 7 texels, and every fifth block along
      // a row is a stripe. The gradients below divide by floats, so they change smoothly from
      // texel to texel.
      const bool stripe = (x / 3 + y / 7) % 5 == 0;
      sprite->SetPixel(x, y, stripe ? Color{0.95f, 0.9f, 0.2f, 1} : Color{x / 45.0f, 0.3f + y / 200.0f, 0.8f, 1});
    }
  }
  return sprite;
}

// The largest difference of any channel of any pixel between the two pictures (0..255),
// and where it is.
struct Difference {
  int most = 0;
  std::size_t at = 0;
};

// Four bytes make a pixel, so byte 803 is reported as pixel 200. The strict comparison keeps the
// first of equal gaps. Bytes past the shorter buffer are not looked at, so pass pictures of equal
// size.
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Difference d;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int diff = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    if (diff > d.most) d.most = diff, d.at = i / 4;
  }
  return d;
}

// The fast paths (upright pictures and rectangles as runs, integer blending, stepped texel
// coordinates) keep every channel of every pixel within 2 of 255 of the plain drawing they
// replaced: the tolerance the art tests allow a channel (PixelPainterTest's two steps).
constexpr int kPixelTolerance = 2;

// The function takes the base class, so the very same drawing code runs on both targets. It runs
// once for each, so it must not keep state between calls.
struct Picture {
  const char* name;
  std::function<void(RenderTarget&)> draw;
};

TEST(SoftwareRenderTargetTest, DrawsWhatThePlainDrawingDrewWithinTwoStepsAChannel) {
  const auto piece = PiecePicture();
  const auto checker = CheckerPicture();
  const auto backdrop = BackdropPicture();
  TextRasterizer text;
  const auto words = text.Render("Best : 1280\nWorld Rank", 31, 0, TextAnchor::MiddleCenter);
  // Gives the corner and edge vectors of a rectangle turned counterclockwise about its centre. For
  // 90 degrees, centre (50, 50) and size (20, 10), the edges are (0, 20) and (-10, 0) and the
  // corner is (55, 40).
  auto turned = [](float degrees, Vec2 center, Vec2 size) {
    const float r = degrees * 3.14159265f / 180;
    const Vec2 x{std::cos(r) * size.x, std::sin(r) * size.x}, y{-std::sin(r) * size.y, std::cos(r) * size.y};
    return std::array<Vec2, 3>{center - x * 0.5f - y * 0.5f, x, y};
  };
  const std::vector<Picture> pictures = {
      {"upright, scaled up, fractional place", [&](RenderTarget& t) {
         t.DrawImage(checker, {10.3f, 12.7f}, {171.4f, 0}, {0, 97.9f}, Color::White());
       }},
      {"upright, scaled down a mip level or two", [&](RenderTarget& t) {
         // 96 texels shrink to 37.3 pixels, a factor of about 2.6, which falls between the mip
         // levels for 2 and 4.
         t.DrawImage(piece, {20.5f, 30.25f}, {37.3f, 0}, {0, 37.3f}, Color::White());
         t.DrawImage(checker, {100.1f, 100.6f}, {13.7f, 0}, {0, 9.1f}, Color::White());
       }},
      {"an opaque backdrop scaled up, then a smaller copy scaled down, mirrored", [&](RenderTarget& t) {
         // Reaches from (-30.6, -41.3) to (233.1, 260.6), past the 200 x 220 target on all four
         // sides, so clipping must start part-way into the picture without shifting the texels.
         t.DrawImage(backdrop, {-30.6f, -41.3f}, {263.7f, 0}, {0, 301.9f}, Color::White());
         t.DrawImage(backdrop, {150.2f, 80.7f}, {-19.3f, 0}, {0, 41.1f}, Color::White());
       }},
      {"upright, mirrored and tinted translucent", [&](RenderTarget& t) {
         t.DrawImage(piece, {180.6f, 20.2f}, {-150.2f, 0}, {0, 150.2f}, Color{1, 0.8f, 0.6f, 0.7f});
         t.DrawImage(checker, {20.2f, 190.9f}, {160, 0}, {0, -90.4f}, Color{1, 1, 1, 0.35f});
       }},
      {"turned pictures over each other", [&](RenderTarget& t) {
         for (int i = 0; i < 7; ++i) {
           // Angles run from 3 to 105 degrees, so the last picture is past a right angle and both
           // of its edge vectors point left.
           auto q = turned(17.0f * i + 3, {40.0f + 22.5f * i, 60.0f + 14.3f * i}, {70.0f + 9 * i, 70.0f + 9 * i});
           t.DrawImage(i % 2 ? piece : checker, q[0], q[1], q[2], i == 3 ? Color{0.5f, 1, 1, 0.8f} : Color::White());
         }
       }},
      {"solid rectangles: opaque, translucent, turned", [&](RenderTarget& t) {
         // The edges fall at 5.5, 125.75 and 86.25, so the border pixels are covered by a half,
         // three quarters and a quarter.
         t.DrawImage(nullptr, {5.5f, 5.5f}, {120.25f, 0}, {0, 80.75f}, Color{0.9f, 0.2f, 0.2f, 1});
         t.DrawImage(nullptr, {0, 0}, {200, 0}, {0, 220}, Color{0, 0, 0, 0.25f});
         auto q = turned(33, {120, 130}, {90, 40});
         t.DrawImage(nullptr, q[0], q[1], q[2], Color{0.2f, 0.9f, 0.4f, 0.6f});
       }},
      {"text, tinted", [&](RenderTarget& t) {
         // Without a sprite there is no width or height to read below, and a null image would mean
         // a solid rectangle rather than text.
         if (!words) return;
         t.DrawImage(words, {12.4f, 90.6f}, {static_cast<float>(words->width), 0},
                     {0, static_cast<float>(words->height)}, Color{0.18f, 0.22f, 0.32f, 1});
         t.DrawImage(words, {20, 150}, {words->width * 0.8f, 0}, {0, words->height * 0.8f}, Color::White());
       }},
      {"water and circles", [&](RenderTarget& t) {
         std::vector<Vec2> curve;
         // 41 points 5 apart span x = 0 to 200, the full width of the target, with heights between
         // 114 and 126.
         for (int i = 0; i <= 40; ++i) curve.push_back({i * 5.0f, 120 + 6 * std::sin(i * 0.7f)});
         t.FillBelowCurve(curve, 1e9f, 10.5f, Color{0.33f, 0.63f, 0.95f, 0.45f});
         t.FillBelowCurve(curve, 12.5f, 10.5f, Color{0.82f, 0.94f, 1.0f, 0.7f});
         // Radii grow from 0.6, a dot about the size of one pixel, to 23.7.
         for (int i = 0; i < 12; ++i) t.FillDot({15.0f + 15 * i, 40.0f + 9 * i}, 0.6f + 2.1f * i, Color{1, 1, 0.8f, 0.6f});
       }},
      {"the cover closed over a scene", [&](RenderTarget& t) {
         t.DrawImage(piece, {30, 30}, {100, 0}, {0, 100}, Color::White());
         // The two checkers meet at y = 110 and together fill the target, so a gap or a doubled
         // row at the joint would show. The piece still shines through their translucent cells.
         t.DrawImage(checker, {0, 110}, {200, 0}, {0, 110}, Color::White());
         t.DrawImage(checker, {0, 0}, {200, 0}, {0, 110}, Color::White());
       }},
  };
  for (const Picture& picture : pictures) {
    SoftwareRenderTarget fast(200, 220);
    testing::ReferenceRenderTarget plain(200, 220);
    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (RenderTarget* target : {static_cast<RenderTarget*>(&fast), static_cast<RenderTarget*>(&plain)}) {
      target->Clear(Color{0.55f, 0.75f, 0.9f, 1});
      picture.draw(*target);
    }
    const Difference d = Compare(fast.pixels(), plain.pixels());
    // The 200 is the target's width and must change with it. Pixel 4430 is reported as 30,22,
    // which in drawing coordinates is y = 219 - 22 = 197.
    EXPECT_LE(d.most, kPixelTolerance) << picture.name << ": " << d.most << " apart at pixel " << d.at % 200 << ","
                                       << d.at / 200 << " (from the top)";
    EXPECT_NE(fast.pixels(), SoftwareRenderTarget(200, 220).pixels()) << picture.name << " drew nothing";
  }
}

}  // namespace
}  // namespace mt
