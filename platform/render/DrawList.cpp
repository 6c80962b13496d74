#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "render/SoftwareRenderTarget.h"

namespace mt {
namespace {

// How many pieces a hidden-or-not check may cut a call's area into before it gives up and
// draws the call (a safe answer: it is then merely drawn and painted over).
constexpr int kCoverCheckBudget = 256;

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// At most this many rectangles come out of ChangedSince (more are merged).
constexpr std::size_t kMostChangedRects = 6;

long long Area(const PixelRect& r) {
  return r.empty() ? 0 : static_cast<long long>(r.col1 - r.col0 + 1) * (r.row1 - r.row0 + 1);
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.col0, b.col0), std::max(a.col1, b.col1), std::min(a.row0, b.row0), std::max(a.row1, b.row1)};
}

// Merges rectangles that overlap, or whose union costs little more than the two, then the
// pairs whose union grows least until few enough are left.
std::vector<PixelRect> Merge(std::vector<PixelRect> rects) {
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const PixelRect both = Union(rects[i], rects[j]);
        const bool overlap = !rects[i].Intersection(rects[j]).empty();
        if (overlap || Area(both) <= (Area(rects[i]) + Area(rects[j])) * 5 / 4) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  while (rects.size() > kMostChangedRects) {
    std::size_t bestI = 0, bestJ = 1;
    long long bestGrowth = -1;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long long growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    }
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
  return rects;
}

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
  // A lazy sprite's buffer is read only once it is painted (a worker may be painting it now).
  if (sprite && !sprite->paintPending()) command.pixelsSeen = sprite->pixels.data(), command.bytesSeen = sprite->pixels.size();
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

std::vector<std::shared_ptr<const Sprite>> DrawList::UnpaintedSprites() const {
  std::vector<std::shared_ptr<const Sprite>> unpainted;
  for (const DrawCommand& command : commands_) {
    if (command.kind != DrawCommand::Kind::Image || !command.sprite || !command.sprite->paintPending()) continue;
    // Only what shows: a call with colour and area, on the target.
    const Vec2 x = command.axisX, y = command.axisY;
    if (!(command.color.a > 0) || std::fabs(x.x * y.y - x.y * y.x) < 1e-6f || x.Length() < 1e-6f ||
        y.Length() < 1e-6f || Bounds(command).empty()) {
      continue;
    }
    if (std::find(unpainted.begin(), unpainted.end(), command.sprite) == unpainted.end()) {
      unpainted.push_back(command.sprite);
    }
  }
  return unpainted;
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

void DrawList::PlayAreas(const std::vector<PixelRect>& areas, SoftwareRenderTarget& picture) const {
  const PixelRect previous = picture.clip();
  for (const PixelRect& area : areas) {
    picture.SetClip(area);
    for (const DrawCommand& command : commands_) {
      if (!Bounds(command).Intersection(picture.clip()).empty()) PlayOne(command, picture);
    }
  }
  picture.SetClip(previous);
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
  // A picture off the target covers nothing there: it is not painted to find out.
  if (Bounds(command).empty()) return {};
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

bool DrawList::SameCall(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const {
  if (mine.kind != theirs.kind || !(mine.color == theirs.color)) return false;
  switch (mine.kind) {
    case DrawCommand::Kind::Clear:
      return true;
    case DrawCommand::Kind::Image: {
      if (mine.sprite != theirs.sprite || !(mine.origin == theirs.origin) || !(mine.axisX == theirs.axisX) ||
          !(mine.axisY == theirs.axisY)) {
        return false;
      }
      // The same sprite with another pixel buffer shows other pixels.
      if (!mine.sprite) return true;
      return mine.pixelsSeen == theirs.pixelsSeen && mine.bytesSeen == theirs.bytesSeen;
    }
    case DrawCommand::Kind::Curve:
      // The same columns; the heights may differ (CurveChange says where that shows).
      if (mine.size != theirs.size || mine.bottomY != theirs.bottomY || mine.pointCount != theirs.pointCount) return false;
      return std::equal(points_.begin() + static_cast<std::ptrdiff_t>(mine.firstPoint),
                        points_.begin() + static_cast<std::ptrdiff_t>(mine.firstPoint + mine.pointCount),
                        other.points_.begin() + static_cast<std::ptrdiff_t>(theirs.firstPoint),
                        [](Vec2 a, Vec2 b) { return a.x == b.x; });
    case DrawCommand::Kind::Dot:
      return mine.origin == theirs.origin && mine.size == theirs.size;
  }
  return false;
}

PixelRect DrawList::CurveChange(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const {
  if (mine.kind != DrawCommand::Kind::Curve) return {};
  // Each column is filled from its height on the curve (between those of the points on
  // either side) down by the depth, never below the bottom. Between two curves over the same
  // columns only the heights between the lowest and highest point of the two can differ, and
  // the lower edge only where it lies above the bottom.
  float low = 1e30f, high = -1e30f, lowEdge = 1e30f;
  bool differ = false, edgeMoves = false;
  for (std::size_t i = 0; i < mine.pointCount; ++i) {
    const float a = points_[mine.firstPoint + i].y, b = other.points_[theirs.firstPoint + i].y;
    differ = differ || a != b;
    low = std::min({low, a, b}), high = std::max({high, a, b});
    const float edgeA = std::max(mine.bottomY, a - mine.size), edgeB = std::max(mine.bottomY, b - mine.size);
    edgeMoves = edgeMoves || edgeA != edgeB || edgeA > mine.bottomY;
    lowEdge = std::min({lowEdge, edgeA, edgeB});
  }
  if (!differ) return {};
  const float bottom = edgeMoves ? lowEdge : low;
  DrawCommand band = mine;
  band.kind = DrawCommand::Kind::Image;
  const float left = points_[mine.firstPoint].x, right = points_[mine.firstPoint + mine.pointCount - 1].x;
  band.origin = {left, bottom};
  band.axisX = {right - left, 0};
  band.axisY = {0, high - bottom};
  return Bounds(band);
}

std::vector<PixelRect> DrawList::ChangedSince(const DrawList& before) const {
  const PixelRect all{0, static_cast<int>(size_.x) - 1, 0, static_cast<int>(size_.y) - 1};
  if (!(before.size_ == size_)) return {all};
  const auto& now = commands_;
  const auto& old = before.commands_;
  // The same calls at the start and at the end need no table.
  std::vector<PixelRect> changed;
  std::size_t head = 0;
  while (head < now.size() && head < old.size() && SameCall(now[head], before, old[head])) {
    changed.push_back(CurveChange(now[head], before, old[head]));
    ++head;
  }
  std::size_t tail = 0;
  while (tail < now.size() - head && tail < old.size() - head &&
         SameCall(now[now.size() - 1 - tail], before, old[old.size() - 1 - tail])) {
    changed.push_back(CurveChange(now[now.size() - 1 - tail], before, old[old.size() - 1 - tail]));
    ++tail;
  }
  const std::size_t n = now.size() - head - tail, m = old.size() - head - tail;
  // The longest common run of equal calls between the middles; what is left out of it changed.
  std::vector<bool> nowKept(n, false), oldKept(m, false);
  if (n > 0 && m > 0 && n * m <= 1u << 20) {
    std::vector<std::uint16_t> table((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return table[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) = SameCall(now[head + i], before, old[head + j]) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                                 : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (SameCall(now[head + i], before, old[head + j])) {
        changed.push_back(CurveChange(now[head + i], before, old[head + j]));
        nowKept[i++] = true, oldKept[j++] = true;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!nowKept[i]) changed.push_back(Bounds(now[head + i]));
  }
  for (std::size_t j = 0; j < m; ++j) {
    if (!oldKept[j]) changed.push_back(before.Bounds(old[head + j]));
  }
  return Merge(std::move(changed));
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
