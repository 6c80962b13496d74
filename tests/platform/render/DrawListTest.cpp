/*
 * Exercises a DrawList, which records draw calls and plays them into a picture later, and the work
 * it saves by knowing them in advance. Playing a whole list leaves out calls hidden under later
 * opaque images; playing areas redraws only what differs from the last frame; and the list can
 * name the sprites that still need painting. The first two are checked against pictures drawn
 * without the saving, and cases that must not be skipped sit beside those that may.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"

namespace mt {
namespace {

std::shared_ptr<Sprite> Filled(Color color, int width = 8, int height = 8) {
  auto sprite = Sprite::Create("filled", width, height);
  sprite->AllocatePixels(color);
  return sprite;
}

// A scene of a few things, then what is drawn over it; the list plays it into a picture.
struct Frame {
  DrawList list{{100, 80}};
  SoftwareRenderTarget picture{100, 80};

  void Scene() {
    // The clear is recorded as a command too, but the count that `Play` returns covers only the
    // four draw calls after it.
    list.Clear(Color{0.2f, 0.4f, 0.6f, 1});
    list.DrawImage(Filled(Color{1, 0, 0, 0.7f}), {10, 10}, {30, 0}, {0, 20}, Color::White());
    // Its corners reach from y 20.5 up to 45.5, across the seam at y 40 where the two cover halves
    // meet, so neither half hides it alone.
    list.DrawImage(nullptr, {50.5f, 20.5f}, {20, 5}, {-5, 20}, Color{0, 1, 0, 0.5f});
    std::vector<Vec2> curve = {{0, 30}, {50, 35}, {100, 30}};
    list.FillBelowCurve(curve, 1e9f, 2, Color{0.3f, 0.6f, 0.9f, 0.45f});
    list.FillDot({70, 60}, 6, Color::White());
  }
  // Returns how many calls were left out because something later hides them.
  std::size_t Play() { return list.PlayInto(picture); }
};

TEST(DrawListTest, WhatTheClosedCoverHidesIsLeftOutAndThePictureIsTheSame) {
  // The two halves of a cover, each upright and opaque, meeting in the middle.
  auto draw = [](Frame& frame, bool cover) {
    frame.Scene();
    if (!cover) return;
    frame.list.DrawImage(Filled(Color{0.1f, 0.3f, 0.7f, 1}), {0, 40}, {100, 0}, {0, 40}, Color::White());
    frame.list.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 40}, Color{0.05f, 0.2f, 0.5f, 1});
  };
  Frame covered;
  draw(covered, true);
  EXPECT_EQ(covered.Play(), 4u) << "every call of the scene is under the cover";

  // The same frame drawn call by call, nothing left out.
  Frame plain;
  draw(plain, true);
  // `PlayOne` draws a single command without looking at the others, so this picture is the
  // reference with the hidden calls included.
  for (const DrawCommand& command : plain.list.commands()) plain.list.PlayOne(command, plain.picture);
  const auto& a = covered.picture.pixels();
  const auto& b = plain.picture.pixels();
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  // The two ways of drawing may differ by one step in a pixel value, but no more.
  EXPECT_LE(most, 1);
}

// Leaving out a call that still shows would damage the picture, so a cover counts only when it
// surely hides everything below it.
TEST(DrawListTest, ACoverThatLetsAnythingThroughHidesNothing) {
  // One rectangle, x 30..70 and y 30..50, then a cover that must not hide it.
  struct Case {
    const char* name;
    std::function<void(DrawList&)> cover;
  };
  const std::vector<Case> cases = {
      {"translucent tint", [](DrawList& l) { l.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 80}, Color{0, 0, 0, 0.99f}); }},
      {"a clear texel", [](DrawList& l) {
         auto sprite = Filled(Color::White());
         // A single half-transparent texel out of 64 is enough to disqualify the whole sprite.
         sprite->SetPixel(3, 3, Color{1, 1, 1, 0.5f});
         l.DrawImage(sprite, {0, 0}, {100, 0}, {0, 80}, Color::White());
       }},
      {"turned a little", [](DrawList& l) { l.DrawImage(nullptr, {-20, -20}, {140, 0.5f}, {0, 120}, Color::White()); }},
      {"ending on the rectangle's edge", [](DrawList& l) { l.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 50}, Color::White()); }},
      {"halves apart by a row", [](DrawList& l) {
         // The halves leave y 40 to 41 open, and the rectangle, from y 30 to 50, shows through
         // there.
         l.DrawImage(nullptr, {0, 41}, {100, 0}, {0, 39}, Color::White());
         l.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 40}, Color::White());
       }},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.list.Clear(Color::Black());
    frame.list.DrawImage(nullptr, {30, 30}, {40, 0}, {0, 20}, Color{1, 0, 0, 1});
    c.cover(frame.list);
    EXPECT_EQ(frame.Play(), 0u) << c.name;
  }
  // A cover drawn first hides nothing drawn after it.
  Frame before;
  before.list.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 80}, Color::White());
  before.Scene();
  EXPECT_EQ(before.Play(), 0u);
}

TEST(DrawListTest, OnlyTheCallsWhollyUnderAnOpaquePanelAreLeftOut) {
  Frame frame;
  frame.list.Clear(Color::Black());
  frame.list.DrawImage(nullptr, {12, 12}, {10, 0}, {0, 10}, Color::White());  // under the panel
  frame.list.DrawImage(nullptr, {35, 12}, {10, 0}, {0, 10}, Color::White());  // crosses its right edge
  frame.list.FillDot({20, 30}, 3, Color::White());                            // under the panel
  // The panel spans x 10 to 40.4 and y 10 to 40. The second square spans x 35 to 45, so it must be
  // kept, while the first square and the dot lie wholly inside.
  frame.list.DrawImage(Filled(Color{0.5f, 0.5f, 0.5f, 1}), {10, 10}, {30.4f, 0}, {0, 30}, Color::White());
  EXPECT_EQ(frame.Play(), 2u);
  // The panel is mid grey, so a red value near 1 at x 44 can only come from the white square.
  EXPECT_NEAR(frame.picture.PixelAt(44, 16).r, 1, 0.01f) << "the square across the edge shows beside the panel";
}

// A frame of a play scene, with one thing about it that may change.
struct SceneShape {
  Color clear{0.5f, 0.7f, 0.9f, 1};
  Vec2 piece{60, 70};
  float turn = 0.4f;
  float wave = 0;
  Vec2 dot{120, 40};
  bool badge = true;
  bool swapOrder = false;
  std::shared_ptr<Sprite> label;
};

void DrawScene(DrawList& list, const SceneShape& shape, const std::shared_ptr<Sprite>& backdrop,
               const std::shared_ptr<Sprite>& piece) {
  // Sets the target size as well, since the test passes in lists built without one.
  list.Reset({160, 120});
  list.Clear(shape.clear);
  list.DrawImage(backdrop, {-10.5f, -5.25f}, {180, 0}, {0, 130}, Color::White());
  std::vector<Vec2> curve;
  for (int i = 0; i <= 32; ++i) curve.push_back({10.0f + i * 4.4f, 60 + 3 * std::sin(i * 0.6f + shape.wave)});
  list.FillBelowCurve(curve, 1e9f, 8, Color{0.3f, 0.6f, 0.95f, 0.45f});
  list.FillBelowCurve(curve, 6.5f, 8, Color{0.8f, 0.9f, 1, 0.7f});
  // `y` is `x` turned by a quarter. Subtracting half of both from the centre gives the corner, so
  // the piece turns about `shape.piece`: with turn 0 the corner would be (60 - 15, 70 - 15) = (45,
  // 55).
  const Vec2 x{std::cos(shape.turn) * 30, std::sin(shape.turn) * 30}, y{-x.y, x.x};
  auto drawPiece = [&] { list.DrawImage(piece, shape.piece - (x + y) * 0.5f, x, y, Color::White()); };
  // The veil is translucent and overlaps the piece, so trading their order changes the blended
  // pixels although both calls stay the same.
  auto drawVeil = [&] { list.DrawImage(nullptr, {40, 50}, {50, 0}, {0, 40}, Color{0, 0, 0, 0.3f}); };
  if (shape.swapOrder) {
    drawVeil(), drawPiece();
  } else {
    drawPiece(), drawVeil();
  }
  if (shape.badge) list.DrawImage(piece, {130, 90}, {20, 0}, {0, 20}, Color{1, 0.8f, 0.6f, 0.9f});
  list.FillDot(shape.dot, 5, Color{1, 1, 1, 0.8f});
  if (shape.label) list.DrawImage(shape.label, {20.4f, 100.2f}, {24, 0}, {0, 8}, Color{0.2f, 0.2f, 0.3f, 1});
}

TEST(DrawListTest, DrawingOnlyTheChangedAreasOverTheLastFrameGivesTheNewFrame) {
  auto backdrop = Sprite::Create("backdrop", 30, 20);
  backdrop->AllocatePixels();
  for (int yy = 0; yy < 20; ++yy) {
    // The colour varies from texel to texel, so a redrawn area that samples the backdrop at the
    // wrong place shows up in the comparison.
    for (int xx = 0; xx < 30; ++xx) backdrop->SetPixel(xx, yy, Color{xx / 30.0f, yy / 20.0f, 0.5f, 1});
  }
  auto piece = Sprite::Create("piece", 16, 16);
  piece->AllocatePixels();
  for (int yy = 0; yy < 16; ++yy) {
    for (int xx = 0; xx < 16; ++xx) {
      const float d = std::hypot(xx - 7.5f, yy - 7.5f);
      // Opaque up to 6.5 from the centre, then fading to nothing at 7.5: a distance of 7 gives
      // alpha 0.5.
      piece->SetPixel(xx, yy, Color{0.9f, 0.4f, 0.2f, std::clamp(7.5f - d, 0.0f, 1.0f)});
    }
  }
  // Each call makes a new sprite of the same name and size, so a changed label differs only in its
  // picture, not in where it is drawn.
  auto words = [](float shade) {
    auto label = Sprite::Create("text", 12, 4);
    label->AllocatePixels(Color{1, 1, 1, shade});
    return label;
  };
  struct Case {
    const char* name;
    std::function<void(SceneShape&)> change;
    bool local;  // the change is redrawn without redrawing everything
  };
  const std::vector<Case> cases = {
      {"nothing", [](SceneShape&) {}, true},
      {"a piece moves and turns", [](SceneShape& s) { s.piece = {64.5f, 73.25f}, s.turn = 0.55f; }, true},
      {"the water ripples", [](SceneShape& s) { s.wave = 0.3f; }, true},
      {"a dot moves", [](SceneShape& s) { s.dot = {100, 20}; }, true},
      {"a badge goes", [](SceneShape& s) { s.badge = false; }, true},
      {"two overlapping calls trade places", [](SceneShape& s) { s.swapOrder = true; }, true},
      {"a label's picture is made again", [&](SceneShape& s) { s.label = words(1); }, true},
      {"the background colour changes", [](SceneShape& s) { s.clear = Color{0.1f, 0.1f, 0.1f, 1}; }, false},
  };
  for (const Case& c : cases) {
    SceneShape before;
    before.label = words(0.8f);
    // The copy shares the label sprite, so the label counts as changed only in the case that
    // replaces it.
    SceneShape after = before;
    c.change(after);
    DrawList last, next;
    DrawScene(last, before, backdrop, piece);
    DrawScene(next, after, backdrop, piece);
    // Both ends are inclusive: columns 0 to 159 and rows 0 to 119. That is why the area sum below
    // adds 1 to each difference.
    const PixelRect all{0, 159, 0, 119};

    SoftwareRenderTarget shown(160, 120), fresh(160, 120);
    last.PlayAreas({all}, shown);
    const std::vector<PixelRect> changed = next.ChangedSince(last);
    // `shown` still holds the last frame, so a changed pixel outside these areas would keep its
    // old colour and fail the exact comparison with `fresh`.
    next.PlayAreas(changed, shown);
    next.PlayAreas({all}, fresh);
    EXPECT_EQ(shown.pixels(), fresh.pixels()) << c.name;

    long long area = 0;
    for (const PixelRect& r : changed) area += static_cast<long long>(r.col1 - r.col0 + 1) * (r.row1 - r.row0 + 1);
    if (std::string(c.name) == "nothing") {
      EXPECT_TRUE(changed.empty());
    } else {
      EXPECT_GT(area, 0) << c.name;
    }
    if (c.local) {
      // The limit is a third of the target, 6400 of 19200 pixels; areas that overlap are counted
      // twice.
      EXPECT_LT(area, 160 * 120 / 3) << c.name << ": only its neighbourhood is drawn again";
    }
  }
}

// What a frame shows and nobody has painted yet, each picture once, in call order: neither a
// picture off the target, nor one without area or colour, nor one painted already.
TEST(DrawListTest, TheUnpaintedSpritesAreTheLazyOnesTheCallsShowEachOnce) {
  auto lazy = [](const char* name) {
    return Sprite::CreateLazy(name, 8, 8, 100, {0.5f, 0.5f}, [] { return Filled(Color::White()); });
  };
  auto shown = lazy("shown"), second = lazy("second"), off = lazy("off"), flat = lazy("flat"), clear = lazy("clear");
  auto painted = lazy("painted");
  painted->Paint();
  DrawList list({100, 80});
  list.Clear(Color::Black());
  list.DrawImage(shown, {10, 10}, {8, 0}, {0, 8}, Color::White());
  list.DrawImage(off, {300, 10}, {8, 0}, {0, 8}, Color::White());
  list.DrawImage(flat, {10, 10}, {0, 0}, {0, 8}, Color::White());
  list.DrawImage(clear, {10, 10}, {8, 0}, {0, 8}, Color{1, 1, 1, 0});
  list.DrawImage(painted, {20, 10}, {8, 0}, {0, 8}, Color::White());
  // Only a quarter of this sprite lies on the target, from (0, 0) to (4, 4), which is enough for
  // it to be listed.
  list.DrawImage(second, {-4, -4}, {8, 0}, {0, 8}, Color::White());
  list.DrawImage(shown, {40, 10}, {8, 0}, {0, 8}, Color::White());
  list.DrawImage(nullptr, {40, 10}, {8, 0}, {0, 8}, Color::White());

  const std::vector<std::shared_ptr<const Sprite>> expected = {shown, second};
  EXPECT_EQ(list.UnpaintedSprites(), expected);
  // Asking for the list paints none of the sprites it passed over.
  for (const auto& sprite : {off, flat, clear}) EXPECT_TRUE(sprite->paintPending()) << sprite->name;
}

}  // namespace
}  // namespace mt
