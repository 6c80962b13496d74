#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/DrawCommand.h"
#include "render/PixelRect.h"
#include "render/RenderTarget.h"
#include "render/SpriteStamp.h"

namespace mt {

/// A frame's drawing calls, kept instead of drawn, then played into a real target. Playing
/// leaves out what later calls hide: a call whose every pixel lies under opaque upright
/// pictures or rectangles drawn after it (the closed transition cover hides the whole scene).
class DrawList : public RenderTarget {
 public:
  /// An empty list for a target of that size in pixels.
  explicit DrawList(Vec2 size = {1, 1});

  /// Empties the list for a new frame on a target of that size.
  void Reset(Vec2 size);
  /// The calls kept, in order.
  const std::vector<DrawCommand>& commands() const { return commands_; }
  /// The points of the curves.
  const std::vector<Vec2>& points() const { return points_; }

  Vec2 size() const override { return size_; }
  void Clear(Color color) override;
  void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                 Color tint) override;
  void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) override;
  void FillDot(Vec2 center, float radius, Color color) override;

  /// Plays the calls into `target` (of the same size), leaving out the hidden ones; returns
  /// how many were left out.
  std::size_t PlayInto(RenderTarget& target);
  /// Plays one call into `target`.
  void PlayOne(const DrawCommand& command, RenderTarget& target) const;
  /// The pixels a call may change (a pixel of margin around its shape), clipped to the target.
  PixelRect Bounds(const DrawCommand& command) const;
  /// The pixels a call paints over whatever was there: the wholly covered pixels of an opaque
  /// upright picture or rectangle (empty for any other call).
  PixelRect OpaqueArea(const DrawCommand& command);

 private:
  struct Opacity {
    SpriteStamp stamp;
    bool opaque = false;
  };

  bool IsOpaque(const std::shared_ptr<const Sprite>& sprite);

  Vec2 size_;
  std::vector<DrawCommand> commands_;
  std::vector<Vec2> points_;
  std::vector<PixelRect> covers_;
  std::unordered_map<const Sprite*, Opacity> opacity_;
};

}  // namespace mt
