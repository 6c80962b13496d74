/*
 * Paints the UI's pictures in code and hands out shared sprites. The sized getters clamp the
 * request, build a name and go through Cached, which keeps one lazily painted sprite for each
 * kind, size and radius. The Paint functions do the drawing later, layer over layer from the
 * shadow up, so the order of their calls decides what covers what. The two badges live in function
 * statics instead, and the Make functions skip both stores and paint a new sprite on the spot.
 */
#include "scenes/art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "core/Application.h"
#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "render/SpritePainter.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Blend = mt::PixelPainter::Blend;
using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

// The lazy badge sprites and PaintBadge must agree on this size. The disc has radius 44.8 around
// 56, so its shadow, 3 lower, ends at 103.8 and leaves about 8 pixels for the blur.
constexpr int kBadgePixels = 112;

int ClampSize(int v) { return std::clamp(v, 16, 2048); }

// Sprites by kind and size, each made once and painted on first use.
std::shared_ptr<mt::Sprite> Cached(char kind, std::string name, int w, int h, int r,
                                   std::shared_ptr<mt::Sprite> (*make)(int, int, int)) {
  // One lock and one map serve all kinds, so the kind letter must differ for each paint function:
  // the name is not part of the key. Entries are never erased, so a sprite once made stays for the
  // rest of the run.
  static std::mutex mutex;
  static std::map<std::tuple<char, int, int, int>, std::shared_ptr<mt::Sprite>> made;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = made[{kind, w, h, r}];
  // The lambda copies its values because it runs after this call has returned.
  if (!slot) slot = mt::Sprite::CreateLazy(std::move(name), w, h, 100, {0.5f, 0.5f}, [=] { return make(w, h, r); });
  // Where a picture is drawn, painted on a worker once the first frame is out (a frame that
  // shows it sooner paints it as it is drawn). Asked for again while still unpainted (made
  // where nothing painted ahead, or its painter went first), it is handed over again.
  if (slot->paintPending() && mt::Application::HasCurrent()) {
    if (auto* painter = mt::Application::Current().Find<mt::SpritePainter>()) painter->AddAfterFirstFrame({slot});
  }
  // The pointer is copied out of the map before the lock is released.
  return slot;
}

// Sized("panel ", 300, 200) gives "panel 300x200". The radius is left out, so panels that differ
// only in their corners share a name but not a cache slot.
std::string Sized(const char* kind, int w, int h) { return kind + std::to_string(w) + "x" + std::to_string(h); }

// Paints shadow, board and gloss in that order. At 300 x 200 the board spans 10..290 by 10..190,
// and the shadow, 3 pixels lower, shows only around its edge.
std::shared_ptr<mt::Sprite> PaintPanel(int w, int h, int r) {
  auto sprite = mt::Sprite::Create("panel " + std::to_string(w) + "x" + std::to_string(h), w, h);
  mt::PixelPainter painter(*sprite);
  const float m = UiArt::shadowMargin;
  const Vec2 lo{m, m};
  const Vec2 hi{static_cast<float>(w) - m, static_cast<float>(h) - m};
  const float radius = static_cast<float>(r);
  painter.FillRoundedRect(lo + Vec2{0, 3}, hi + Vec2{0, 3}, radius, Brush::Solid({0, 0, 0, 0.28f}).Blurred(m * 1.6f));
  painter.FillRoundedRect(lo, hi, radius,
                          Brush::Linear(lo, ArtColors::Hex(0xffffff), {lo.x, hi.y}, ArtColors::Hex(0xeef2f8)));
  // A soft gloss that fades down from the top edge, inside the panel's own outline.
  const float gloss = std::min(48.0f, (hi.y - lo.y) * 0.3f);
  // On that 180 pixel high board the gloss is capped at 48, as 0.3 of the height would be 54; on
  // one 80 high it is 24.
  painter.FillRoundedRect(lo, hi, radius,
                          Brush::Linear(lo, Color{1, 1, 1, 0.6f}, {lo.x, lo.y + gloss}, Color{1, 1, 1, 0})
                              .With(mt::PixelPainter::Blend::Atop));
  return sprite;
}

// The unnamed last parameter is there to fit the function type Cached takes; the radius comes from
// the shape itself.
std::shared_ptr<mt::Sprite> PaintButton(int w, int h, int) {
  auto sprite = mt::Sprite::Create("button " + std::to_string(w) + "x" + std::to_string(h), w, h);
  mt::PixelPainter painter(*sprite);
  const float m = UiArt::shadowMargin;
  const Vec2 lo{m, m};
  const Vec2 hi{static_cast<float>(w) - m, static_cast<float>(h) - m};
  // For a button 120 pixels high the shape is 100 high and the lip 8, so the face covers 10..102
  // and the darker body shows below it to 110. Shapes under 50 high keep the minimum lip of 4.
  const float lip = std::max(4.0f, (hi.y - lo.y) * 0.08f);
  const float radius = std::min(hi.y - lo.y, hi.x - lo.x) * 0.42f;
  // Shadow, the lip below the face, the face, and the gloss over its upper half.
  painter.FillRoundedRect(lo + Vec2{0, 4}, hi + Vec2{0, 4}, radius, Brush::Solid({0, 0, 0, 0.3f}).Blurred(m * 1.6f));
  painter.FillRoundedRect(lo, hi, radius, Brush::Solid(ArtColors::Hex(0xb9c0cc)));
  painter.FillRoundedRect(lo, hi - Vec2{0, lip}, radius,
                          Brush::Linear(lo, ArtColors::Hex(0xffffff), {lo.x, hi.y}, ArtColors::Hex(0xe6eaf1)));
  // With the radius 42 of that example, the gloss starts 14.7 pixels in from either side and runs
  // from 14 to 52.
  const float inset = radius * 0.35f;
  painter.FillRoundedRect(lo + Vec2{inset, 4}, {hi.x - inset, lo.y + (hi.y - lo.y) * 0.42f}, radius * 0.5f,
                          Brush::Solid({1, 1, 1, 0.55f}).Blurred(6));
  return sprite;
}

std::shared_ptr<mt::Sprite> PaintBadge(bool online) {
  auto sprite = mt::Sprite::Create(online ? "badge online" : "badge offline", kBadgePixels, kBadgePixels);
  mt::PixelPainter painter(*sprite);
  const Vec2 c{kBadgePixels / 2.0f, kBadgePixels / 2.0f};
  const float r = kBadgePixels * 0.4f;
  Color base = online ? ArtColors::Hex(0x3fc46a) : ArtColors::Hex(0xe8505b);
  painter.FillCircle(c + Vec2{0, 3}, r, Brush::Solid({0, 0, 0, 0.28f}).Blurred(8));
  // The gradient's centre lies up and to the left of the disc's, which makes the light seem to
  // come from there.
  painter.FillCircle(c, r, Brush::Radial(c - Vec2{r * 0.35f, r * 0.4f}, r * 1.5f, ArtColors::Lighter(base, 0.35f),
                                        ArtColors::Darker(base, 0.15f)));
  // A ring 3 wide at r - 1.5 has its outer edge on the disc's own edge.
  painter.StrokeRing(c, r - 1.5f, 3, Brush::Solid(ArtColors::Darker(base, 0.3f)).With(Blend::Atop));
  // The globe: outline, meridian, equator and two parallels.
  Brush line = Brush::Solid({1, 1, 1, 0.95f});
  const float g = r * 0.62f;
  painter.StrokeRing(c, g, 5, line);
  painter.FillShape(c - Vec2{g, g}, c + Vec2{g, g},
                    [c, g](Vec2 p) {
                      Vec2 d = p - c;
                      float k0 = Vec2{d.x / (g * 0.45f), d.y / g}.Length();
                      float k1 = Vec2{d.x / (g * g * 0.2025f), d.y / (g * g)}.Length();
                      return k1 > 0 ? std::fabs(k0 * (k0 - 1) / k1) - 2.2f : 0.0f;
                    },
                    line);
  painter.DrawLine(c - Vec2{g, 0}, c + Vec2{g, 0}, 4.5f, line);
  // At half its height the globe is 0.87g wide to each side, so parallels of 0.8g end within the
  // outline.
  painter.DrawLine(c + Vec2{-g * 0.8f, -g * 0.5f}, c + Vec2{g * 0.8f, -g * 0.5f}, 3.5f, line);
  painter.DrawLine(c + Vec2{-g * 0.8f, g * 0.5f}, c + Vec2{g * 0.8f, g * 0.5f}, 3.5f, line);
  if (!online) {
    // The dark stroke goes first and is twice as wide, leaving a 3 pixel edge on both sides of the
    // white one.
    painter.DrawLine(c + Vec2{-r * 0.72f, -r * 0.72f}, c + Vec2{r * 0.72f, r * 0.72f}, 12,
                     Brush::Solid(ArtColors::Darker(base, 0.35f)));
    painter.DrawLine(c + Vec2{-r * 0.72f, -r * 0.72f}, c + Vec2{r * 0.72f, r * 0.72f}, 6, line);
  }
  painter.FillEllipse(c + Vec2{-r * 0.45f, -r * 0.55f}, {r * 0.3f, r * 0.14f}, -35,
                      Brush::Solid({1, 1, 1, 0.5f}).Blurred(4).With(Blend::Atop));
  return sprite;
}

// Unlike panels and buttons, the bar has no margin and fills the sprite to its edges, so its shade
// is blended Atop to keep the blur from spilling past the round ends.
std::shared_ptr<mt::Sprite> PaintPill(int w, int h, int) {
  auto sprite = mt::Sprite::Create("pill " + std::to_string(w) + "x" + std::to_string(h), w, h);
  mt::PixelPainter painter(*sprite);
  const Vec2 lo{0, 0};
  const Vec2 hi{static_cast<float>(w), static_cast<float>(h)};
  const float radius = std::min(hi.x, hi.y) / 2;
  painter.FillRoundedRect(lo, hi, radius, Brush::Solid(ArtColors::Hex(0xffffff)));
  // A soft shade along the top edge, as if the bar were set into the panel.
  painter.FillRoundedRect(lo, {hi.x, hi.y * 0.45f}, radius,
                          Brush::Solid({0, 0, 0, 0.12f}).Blurred(hi.y * 0.2f).With(Blend::Atop));
  return sprite;
}

// All measures scale with the diameter. At 100 pixels the disc spans 14..86 and its shadow reaches
// 90, leaving 10 below, as much as the blur.
std::shared_ptr<mt::Sprite> PaintKnob(int d, int, int) {
  auto sprite = mt::Sprite::Create("knob " + std::to_string(d), d, d);
  mt::PixelPainter painter(*sprite);
  const float size = static_cast<float>(d);
  const Vec2 c{size / 2, size / 2};
  const float r = size * 0.36f;
  painter.FillCircle(c + Vec2{0, size * 0.04f}, r, Brush::Solid({0, 0, 0, 0.32f}).Blurred(size * 0.1f));
  painter.FillCircle(c, r, Brush::Linear(c - Vec2{0, r}, ArtColors::Hex(0xffffff), c + Vec2{0, r},
                                         ArtColors::Hex(0xe4e9f1)));
  painter.StrokeRing(c, r - 1, 2, Brush::Solid(ArtColors::Hex(0xc9d1dd)).With(Blend::Atop));
  return sprite;
}

std::shared_ptr<mt::Sprite> PaintPauseIcon(int size, int, int) {
  auto sprite = mt::Sprite::Create("pause " + std::to_string(size), size, size);
  mt::PixelPainter painter(*sprite);
  const float s = static_cast<float>(size);
  const float barWidth = s * 0.2f;
  const float top = s * 0.2f, bottom = s * 0.8f;
  // At 100 pixels the bars cover 26..46 and 54..74, even about the middle with a gap of 8.
  for (float left : {s * 0.26f, s * 0.54f}) {
    painter.FillRoundedRect({left, top}, {left + barWidth, bottom}, barWidth * 0.4f, Brush::Solid(mt::Color::White()));
  }
  return sprite;
}

}  // namespace

// Clamping comes before naming and lookup, so widths of 3000 and 2048 share one sprite.
std::shared_ptr<mt::Sprite> UiArt::Pill(int width, int height) {
  const int w = std::clamp(width, 8, 2048), h = std::clamp(height, 8, 2048);
  return Cached('l', Sized("pill ", w, h), w, h, 0, PaintPill);
}

std::shared_ptr<mt::Sprite> UiArt::Knob(int diameter) {
  int d = std::clamp(diameter, 16, 512);
  return Cached('k', "knob " + std::to_string(d), d, d, 0, PaintKnob);
}

std::shared_ptr<mt::Sprite> UiArt::PauseIcon(int size) {
  int s = std::clamp(size, 16, 512);
  return Cached('z', "pause " + std::to_string(s), s, s, 0, PaintPauseIcon);
}

std::shared_ptr<mt::Sprite> UiArt::Panel(int width, int height, int cornerRadius) {
  const int w = ClampSize(width), h = ClampSize(height);
  return Cached('p', Sized("panel ", w, h), w, h, std::clamp(cornerRadius, 0, 1024), PaintPanel);
}

std::shared_ptr<mt::Sprite> UiArt::Button(int width, int height) {
  const int w = ClampSize(width), h = ClampSize(height);
  return Cached('b', Sized("button ", w, h), w, h, 0, PaintButton);
}

// The static is set up once, even when several threads ask together. It does not pass through
// Cached, so nothing is handed to the SpritePainter here.
std::shared_ptr<mt::Sprite> UiArt::BadgeOnline() {
  static const std::shared_ptr<mt::Sprite> sprite =
      mt::Sprite::CreateLazy("badge online", kBadgePixels, kBadgePixels, 100, {0.5f, 0.5f}, [] { return PaintBadge(true); });
  return sprite;
}

std::shared_ptr<mt::Sprite> UiArt::BadgeOffline() {
  static const std::shared_ptr<mt::Sprite> sprite =
      mt::Sprite::CreateLazy("badge offline", kBadgePixels, kBadgePixels, 100, {0.5f, 0.5f}, [] { return PaintBadge(false); });
  return sprite;
}

// Paints in the calling thread before returning. The radius has no upper limit here, while Panel
// stops at 1024.
std::shared_ptr<mt::Sprite> UiArt::MakePanel(int width, int height, int cornerRadius) {
  return PaintPanel(ClampSize(width), ClampSize(height), std::max(cornerRadius, 0));
}

std::shared_ptr<mt::Sprite> UiArt::MakeButton(int width, int height) {
  return PaintButton(ClampSize(width), ClampSize(height), 0);
}

std::shared_ptr<mt::Sprite> UiArt::MakeBadge(bool online) { return PaintBadge(online); }

}  // namespace mergetide
