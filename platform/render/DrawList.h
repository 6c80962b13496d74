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

class SoftwareRenderTarget;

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

  /// The lazy sprites still to be painted that the calls draw on the target, each once, in
  /// call order (whether later calls hide them is not asked: that needs their pixels).
  std::vector<std::shared_ptr<const Sprite>> UnpaintedSprites() const;
  /// Plays the calls into `target` (of the same size), leaving out the hidden ones; returns
  /// how many were left out.
  std::size_t PlayInto(RenderTarget& target);
  /// Draws `areas` of `picture` again: each cleared and drawn by the calls that reach into
  /// it, cut to it (what a picture that showed an earlier frame needs where ChangedSince says).
  void PlayAreas(const std::vector<PixelRect>& areas, SoftwareRenderTarget& picture) const;
  /// Plays one call into `target`.
  void PlayOne(const DrawCommand& command, RenderTarget& target) const;
  /// The pixels a call may change (a pixel of margin around its shape), clipped to the target.
  PixelRect Bounds(const DrawCommand& command) const;
  /// The pixels a call paints over whatever was there: the wholly covered pixels of an opaque
  /// upright picture or rectangle (empty for any other call).
  PixelRect OpaqueArea(const DrawCommand& command);
  /// Where playing this list may give other pixels than playing `before` did: the areas of the
  /// calls that are not in both, in the same order (a longest common run of equal calls is
  /// kept), merged into a few rectangles. Everything when the sizes differ.
  std::vector<PixelRect> ChangedSince(const DrawList& before) const;
  /// True when the two calls draw the same (the same picture buffer, corners, colour, ...),
  /// but for the heights of a curve over the same columns.
  bool SameCall(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;
  /// Where two such curves differ: the band between their heights (empty for other calls).
  PixelRect CurveChange(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;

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
