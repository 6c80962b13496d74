#include "scenes/art/ContainerArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Blend = mt::PixelPainter::Blend;
using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

Brush Solid(unsigned hex, float alpha = 1) { return Brush::Solid(ArtColors::Hex(hex, alpha)); }

// A small fixed sequence of numbers in [0, 1): the same scatter every run.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_;
};

void Cloud(mt::PixelPainter& painter, Vec2 at, float size) {
  Brush puff = Solid(0xffffff, 0.8f).Blurred(size * 0.25f);
  painter.FillEllipse(at + Vec2{0, size * 0.15f}, {size * 1.3f, size * 0.38f}, 0, puff);
  painter.FillCircle(at + Vec2{-size * 0.55f, 0}, size * 0.42f, puff);
  painter.FillCircle(at + Vec2{size * 0.05f, -size * 0.2f}, size * 0.58f, puff);
  painter.FillCircle(at + Vec2{size * 0.65f, size * 0.02f}, size * 0.38f, puff);
}

void Weed(mt::PixelPainter& painter, float x, float bottom, float height, float sway, const Brush& brush) {
  std::vector<Vec2> stem;
  for (int i = 0; i <= 12; ++i) {
    float t = static_cast<float>(i) / 12;
    stem.push_back({x + sway * std::sin(t * 5.0f) * t, bottom - height * t});
  }
  painter.DrawPolyline(stem, 16, brush);
}

// The sandy slab of the floor, 940 x 100 pixels with its top-left corner at `o`: a bright
// lip along its top, rounded upper corners, square lower ones (it rests on sand), pebbles,
// a starfish and two shells. The backdrop carries the same slab where the floor stands.
void PaintFloor(mt::PixelPainter& painter, Vec2 o) {
  const Brush sand = Brush::Linear(o, o + Vec2{0, 100},
                                   {{0, ArtColors::Hex(0xfbe9bb)}, {0.22f, ArtColors::Hex(0xf0d59a)},
                                    {1, ArtColors::Hex(0xd2ad6c)}});
  painter.FillRoundedRect(o, o + Vec2{940, 100}, 22, sand);
  painter.FillRoundedRect(o + Vec2{0, 50}, o + Vec2{940, 100}, 0, sand);
  painter.FillRoundedRect(o + Vec2{6, 3}, o + Vec2{934, 14}, 6, Solid(0xffffff, 0.45f).With(Blend::Atop).Blurred(3));
  Scatter scatter(3);
  for (int i = 0; i < 46; ++i) {
    Vec2 at = o + Vec2{scatter.Range(20, 920), scatter.Range(26, 90)};
    Color tone = Color::Lerp(ArtColors::Hex(0xc59a5c), ArtColors::Hex(0xfff3d6), scatter.Next());
    painter.FillEllipse(at, {scatter.Range(3, 9), scatter.Range(2, 5)}, scatter.Range(-30, 30),
                        Brush::Solid(ArtColors::WithAlpha(tone, 0.8f)).With(Blend::Atop));
  }
  const Vec2 star = o + Vec2{150, 58};
  painter.FillPolygon(mt::PixelPainter::StarPoints(star, 24, 10, 5, -80), Solid(0xff8a5b).With(Blend::Atop));
  painter.FillCircle(star, 4, Solid(0xffc49a).With(Blend::Atop));
  for (Vec2 at : {o + Vec2{610, 62}, o + Vec2{780, 50}}) {
    painter.FillShape(at - Vec2{20, 20}, at + Vec2{20, 20},
                      [at](Vec2 p) { return std::max((p - at).Length() - 17, p.y - at.y - 6); },
                      Solid(0xffd6df).With(Blend::Atop));
    for (float a : {-150.0f, -120.0f, -90.0f, -60.0f, -30.0f}) {
      float rad = a * 3.14159265f / 180;
      painter.DrawLine(at, at + Vec2{std::cos(rad), std::sin(rad)} * 15, 2, Solid(0xe9a0b0).With(Blend::Atop));
    }
  }
}

}  // namespace

std::shared_ptr<mt::Sprite> ContainerArt::MakeBackground() {
  auto sprite = mt::Sprite::Create("background", 900, 2000, 100);
  mt::PixelPainter painter(*sprite);
  // Sky down to the water line (row 900), sea below it, deepening towards the bottom.
  painter.Fill(Brush::Linear({0, 0}, {0, 2000},
                             {{0.0f, ArtColors::Hex(0xaee3ff)},
                              {0.40f, ArtColors::Hex(0xe6f8ff)},
                              {0.46f, ArtColors::Hex(0xa4e4f0)},
                              {0.75f, ArtColors::Hex(0x62bcd9)},
                              {1.0f, ArtColors::Hex(0x3a8bbd)}}));
  // Sunlight from the upper right and clouds drifting in the sky.
  painter.FillCircle({760, 330}, 300, Brush::Radial({760, 330}, 300, ArtColors::Hex(0xfffbe6, 0.85f),
                                                    ArtColors::Hex(0xfffbe6, 0.0f)));
  painter.FillCircle({760, 330}, 62, Solid(0xfff6cf, 0.95f).Blurred(10));
  Cloud(painter, {190, 420}, 90);
  Cloud(painter, {560, 610}, 70);
  Cloud(painter, {120, 760}, 55);
  // Rays of light fanning down from the surface.
  for (float x : {150.0f, 420.0f, 700.0f}) {
    painter.FillPolygon({{x - 40, 900}, {x + 40, 900}, {x + 170, 1750}, {x - 30, 1750}},
                        Solid(0xffffff, 0.12f).Blurred(40));
  }
  // Far weed and rocks in the deep, faint bubbles rising.
  Brush far = Solid(0x2f7f9e, 0.35f).Blurred(3);
  Weed(painter, 70, 2000, 360, 30, far);
  Weed(painter, 120, 2000, 250, -24, far);
  Weed(painter, 820, 2000, 420, -34, far);
  Weed(painter, 860, 2000, 280, 20, far);
  painter.FillEllipse({180, 1990}, {240, 90}, 0, Solid(0x2b6f93, 0.4f).Blurred(6));
  painter.FillEllipse({760, 1995}, {260, 110}, 0, Solid(0x2b6f93, 0.4f).Blurred(6));
  Scatter scatter(7);
  for (int i = 0; i < 14; ++i) {
    Vec2 at{scatter.Range(40, 860), scatter.Range(1000, 1900)};
    float r = scatter.Range(5, 16);
    painter.StrokeRing(at, r, 2.5f, Solid(0xffffff, 0.3f));
    painter.FillCircle(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.25f, Solid(0xffffff, 0.35f));
  }
  // Sand from the floor down, with no gap for the sea to show through, and the floor's
  // own slab where the floor stands (rows 1700 to 1800: y -7 to -8), so every scene that
  // shows this backdrop shows the same floor, whether the floor object is there or not.
  painter.FillRoundedRect({0, 1730}, {900, 2000}, 0,
                          Brush::Linear({0, 1730}, ArtColors::Hex(0xe2c184), {0, 2000}, ArtColors::Hex(0xc29f62)));
  PaintFloor(painter, {-20, 1700});
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::MakeFloor() {
  auto sprite = mt::Sprite::Create("floor", 940, 100, 100);
  mt::PixelPainter painter(*sprite);
  PaintFloor(painter, {0, 0});
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::MakeWall() {
  auto sprite = mt::Sprite::Create("wall", 100, 1500, 100);
  mt::PixelPainter painter(*sprite);
  // Pale glass, clearer towards the water, with a rounded top.
  painter.FillRoundedRect({4, 0}, {100, 1530}, 30,
                          Brush::Linear({4, 0}, ArtColors::Hex(0xd8f3ff, 0.55f), {100, 0},
                                        ArtColors::Hex(0xc4ecfa, 0.3f)));
  painter.FillRoundedRect({4, 0}, {10, 1530}, 3, Solid(0xffffff, 0.55f));
  // A long shine and the bright inner edge.
  painter.FillRoundedRect({70, 24}, {80, 1500}, 5, Solid(0xffffff, 0.5f).Blurred(3));
  painter.FillRoundedRect({94, 0}, {100, 1530}, 3, Solid(0x6fb9d6, 0.85f));
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::MakeEndLine() {
  auto sprite = mt::Sprite::Create("end line", 1680, 16, 200);
  mt::PixelPainter painter(*sprite);
  // Rounded dashes centred along the line.
  const float dash = 44;
  const float gap = 26;
  const int count = static_cast<int>((1680 + gap) / (dash + gap));
  const float start = (1680 - (count * (dash + gap) - gap)) / 2;
  for (int i = 0; i < count; ++i) {
    float x = start + static_cast<float>(i) * (dash + gap);
    painter.FillRoundedRect({x, 3}, {x + dash, 13}, 5, Brush::Solid(Color::White()));
  }
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::Background() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("background", 900, 2000, 100, {0.5f, 0.5f}, MakeBackground);
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::Floor() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("floor", 940, 100, 100, {0.5f, 0.5f}, MakeFloor);
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::Wall() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("wall", 100, 1500, 100, {0.5f, 0.5f}, MakeWall);
  return sprite;
}

std::shared_ptr<mt::Sprite> ContainerArt::EndLine() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("end line", 1680, 16, 200, {0.5f, 0.5f}, MakeEndLine);
  return sprite;
}

}  // namespace mergetide
