#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace mt {
namespace {

// How many pieces a hidden-or-not check may cut a call's area into before it gives up and
// draws the call (a safe answer: it is then merely drawn and painted over).
constexpr int kCoverCheckBudget = 256;

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// True when every pixel of `area` lies under some of `covers` from `first` on.
bool Hidden(const PixelRect& area, const std::vector<PixelRect>& covers, std::size_t first, int& budget) {
  if (area.empty()) return true;
  for (std::size_t k = first; k < covers.size(); ++k) {
    const PixelRect& cover = covers[k];
    if (cover.Intersection(area).empty()) continue;
    if (cover.Contains(area)) return true;
    if ((budget -= 4) < 0) return false;
    // What the cover leaves of the area: the rows above and below it, and beside it between them.
    const PixelRect middle = cover.Intersection(area);
    const PixelRect pieces[4] = {{area.col0, area.col1, area.row0, middle.row0 - 1},
                                 {area.col0, area.col1, middle.row1 + 1, area.row1},
                                 {area.col0, middle.col0 - 1, middle.row0, middle.row1},
                                 {middle.col1 + 1, area.col1, middle.row0, middle.row1}};
    for (const PixelRect& piece : pieces) {
      if (!Hidden(piece, covers, k + 1, budget)) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

DrawList::DrawList(Vec2 size) : size_(size) {}

void DrawList::Reset(Vec2 size) {
  size_ = size;
  commands_.clear();
  points_.clear();
  std::erase_if(opacity_, [](const auto& entry) { return entry.second.stamp.expired(); });
}

void DrawList::Clear(Color color) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Clear;
  command.color = color;
  commands_.push_back(std::move(command));
}

void DrawList::DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                         Color tint) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Image;
  command.sprite = sprite;
  command.origin = origin, command.axisX = axisX, command.axisY = axisY;
  command.color = tint;
  commands_.push_back(std::move(command));
}

void DrawList::FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Curve;
  command.color = color;
  command.size = thickness;
  command.bottomY = bottomY;
  command.firstPoint = points_.size();
  command.pointCount = curve.size();
  points_.insert(points_.end(), curve.begin(), curve.end());
  commands_.push_back(std::move(command));
}

void DrawList::FillDot(Vec2 center, float radius, Color color) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Dot;
  command.origin = center;
  command.size = radius;
  command.color = color;
  commands_.push_back(std::move(command));
}

void DrawList::PlayOne(const DrawCommand& command, RenderTarget& target) const {
  switch (command.kind) {
    case DrawCommand::Kind::Clear:
      target.Clear(command.color);
      break;
    case DrawCommand::Kind::Image:
      target.DrawImage(command.sprite, command.origin, command.axisX, command.axisY, command.color);
      break;
    case DrawCommand::Kind::Curve:
      target.FillBelowCurve(std::span<const Vec2>(points_.data() + command.firstPoint, command.pointCount),
                            command.size, command.bottomY, command.color);
      break;
    case DrawCommand::Kind::Dot:
      target.FillDot(command.origin, command.size, command.color);
      break;
  }
}

std::size_t DrawList::PlayInto(RenderTarget& target) {
  // From the last call back to the first, gathering what is painted over; a call is drawn
  // unless the covers gathered after it hide it whole. Clearing is always done.
  std::vector<bool> drawn(commands_.size(), true);
  covers_.clear();
  std::size_t left = 0;
  for (std::size_t i = commands_.size(); i-- > 0;) {
    const DrawCommand& command = commands_[i];
    if (command.kind != DrawCommand::Kind::Clear) {
      int budget = kCoverCheckBudget;
      if (Hidden(Bounds(command), covers_, 0, budget)) {
        drawn[i] = false;
        ++left;
        continue;
      }
    }
    if (PixelRect area = OpaqueArea(command); !area.empty()) covers_.push_back(area);
  }
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (drawn[i]) PlayOne(commands_[i], target);
  }
  return left;
}

PixelRect DrawList::Bounds(const DrawCommand& command) const {
  const int width = static_cast<int>(size_.x), height = static_cast<int>(size_.y);
  const PixelRect all{0, width - 1, 0, height - 1};
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  switch (command.kind) {
    case DrawCommand::Kind::Clear:
      return all;
    case DrawCommand::Kind::Image: {
      const Vec2 o = command.origin, x = command.axisX, y = command.axisY;
      xMin = std::min({o.x, o.x + x.x, o.x + y.x, o.x + x.x + y.x});
      xMax = std::max({o.x, o.x + x.x, o.x + y.x, o.x + x.x + y.x});
      yMin = std::min({o.y, o.y + x.y, o.y + y.y, o.y + x.y + y.y});
      yMax = std::max({o.y, o.y + x.y, o.y + y.y, o.y + x.y + y.y});
      break;
    }
    case DrawCommand::Kind::Curve: {
      if (command.pointCount == 0) return {};
      xMin = 1e30f, xMax = -1e30f, yMin = command.bottomY, yMax = -1e30f;
      for (std::size_t i = 0; i < command.pointCount; ++i) {
        const Vec2 p = points_[command.firstPoint + i];
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
      }
      break;
    }
    case DrawCommand::Kind::Dot: {
      const float drawn = std::max(command.size, 1.0f);
      xMin = command.origin.x - drawn, xMax = command.origin.x + drawn;
      yMin = command.origin.y - drawn, yMax = command.origin.y + drawn;
      break;
    }
  }
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) return all;
  // Far outside the target the numbers need not fit an int: clamp first.
  auto col = [&](float v) { return std::clamp(v, -2.0f, size_.x + 2); };
  auto row = [&](float v) { return std::clamp(size_.y - v, -2.0f, size_.y + 2); };
  PixelRect box{FloorToInt(col(xMin)) - 1, CeilToInt(col(xMax)) + 1, FloorToInt(row(yMax)) - 1,
                CeilToInt(row(yMin)) + 1};
  return box.Intersection(all);
}

PixelRect DrawList::OpaqueArea(const DrawCommand& command) {
  if (command.kind != DrawCommand::Kind::Image || !(command.color.a >= 1)) return {};
  const Vec2 o = command.origin, x = command.axisX, y = command.axisY;
  if (x.y != 0 || y.x != 0) return {};
  if (std::fabs(x.x * y.y) < 1e-6f || std::fabs(x.x) < 1e-6f || std::fabs(y.y) < 1e-6f) return {};
  const bool solid = !command.sprite || !command.sprite->hasPixels();
  if (!solid && !IsOpaque(command.sprite)) return {};
  const float x0 = std::min(o.x, o.x + x.x), x1 = std::max(o.x, o.x + x.x);
  const float y0 = std::min(o.y, o.y + y.y), y1 = std::max(o.y, o.y + y.y);
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
  // The pixels whose centres lie half a pixel or more inside every edge are wholly covered.
  constexpr float kSlack = 1e-3f;
  auto clampCol = [&](float v) { return std::clamp(v, -2.0f, size_.x + 2); };
  auto clampRow = [&](float v) { return std::clamp(v, -2.0f, size_.y + 2); };
  PixelRect area{CeilToInt(clampCol(x0 - kSlack)), FloorToInt(clampCol(x1 + kSlack)) - 1,
                 CeilToInt(clampRow(size_.y - y1 - kSlack)), FloorToInt(clampRow(size_.y - y0 + kSlack)) - 1};
  return area.Intersection({0, static_cast<int>(size_.x) - 1, 0, static_cast<int>(size_.y) - 1});
}

bool DrawList::IsOpaque(const std::shared_ptr<const Sprite>& sprite) {
  auto found = opacity_.find(sprite.get());
  if (found != opacity_.end() && found->second.stamp.Matches(*sprite)) return found->second.opaque;
  bool opaque = true;
  for (std::size_t i = 3; i < sprite->pixels.size() && opaque; i += 4) opaque = sprite->pixels[i] == 255;
  opacity_[sprite.get()] = Opacity{SpriteStamp(sprite), opaque};
  return opaque;
}

}  // namespace mt
