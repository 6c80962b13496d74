#include <gtest/gtest.h>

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
    list.Clear(Color{0.2f, 0.4f, 0.6f, 1});
    list.DrawImage(Filled(Color{1, 0, 0, 0.7f}), {10, 10}, {30, 0}, {0, 20}, Color::White());
    list.DrawImage(nullptr, {50.5f, 20.5f}, {20, 5}, {-5, 20}, Color{0, 1, 0, 0.5f});
    std::vector<Vec2> curve = {{0, 30}, {50, 35}, {100, 30}};
    list.FillBelowCurve(curve, 1e9f, 2, Color{0.3f, 0.6f, 0.9f, 0.45f});
    list.FillDot({70, 60}, 6, Color::White());
  }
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
  for (const DrawCommand& command : plain.list.commands()) plain.list.PlayOne(command, plain.picture);
  const auto& a = covered.picture.pixels();
  const auto& b = plain.picture.pixels();
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  EXPECT_LE(most, 1);
}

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
         sprite->SetPixel(3, 3, Color{1, 1, 1, 0.5f});
         l.DrawImage(sprite, {0, 0}, {100, 0}, {0, 80}, Color::White());
       }},
      {"turned a little", [](DrawList& l) { l.DrawImage(nullptr, {-20, -20}, {140, 0.5f}, {0, 120}, Color::White()); }},
      {"ending on the rectangle's edge", [](DrawList& l) { l.DrawImage(nullptr, {0, 0}, {100, 0}, {0, 50}, Color::White()); }},
      {"halves apart by a row", [](DrawList& l) {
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
  frame.list.DrawImage(Filled(Color{0.5f, 0.5f, 0.5f, 1}), {10, 10}, {30.4f, 0}, {0, 30}, Color::White());
  EXPECT_EQ(frame.Play(), 2u);
  EXPECT_NEAR(frame.picture.PixelAt(44, 16).r, 1, 0.01f) << "the square across the edge shows beside the panel";
}

}  // namespace
}  // namespace mt
