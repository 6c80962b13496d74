#pragma once

// Private to platform/window: the window's render target where the only GL is a software
// rasterizer, drawn by the engine's own software target into the window's surface.

#include <cstddef>
#include <memory>

#include "render/DrawList.h"
#include "render/RenderTarget.h"
#include "render/SoftwareRenderTarget.h"

struct SDL_Window;

namespace mt {

/// Draws the window's frames on the CPU and shows them through the window's surface: the
/// calls of a frame are kept, compared with the last frame's, and only the pixels where the
/// two may differ are drawn again and sent to the display. A frame like the last one costs
/// next to nothing.
class SurfaceRenderTarget : public RenderTarget {
 public:
  /// Shows its frames in `window` (not owned; it must outlive this target).
  explicit SurfaceRenderTarget(SDL_Window* window);
  SurfaceRenderTarget(const SurfaceRenderTarget&) = delete;
  SurfaceRenderTarget& operator=(const SurfaceRenderTarget&) = delete;
  ~SurfaceRenderTarget() override;

  /// True when the window has a surface to show frames in.
  bool usable() const;
  /// The whole window is drawn and sent again with the next frame (after it was uncovered).
  void RedrawAll() { redrawAll_ = true; }
  /// The share of the window's pixels the last frame drew again (0 to 1).
  double lastRedrawnShare() const { return lastShare_; }

  Vec2 size() const override;
  void Clear(Color color) override;
  void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                 Color tint) override;
  void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) override;
  void FillDot(Vec2 center, float radius, Color color) override;
  void Present() override;

 private:
  void Refresh();

  SDL_Window* window_;
  int width_ = 1;
  int height_ = 1;
  SoftwareRenderTarget picture_{1, 1};
  std::unique_ptr<DrawList> frame_;
  std::unique_ptr<DrawList> shown_;
  bool redrawAll_ = true;
  double lastShare_ = 0;
};

}  // namespace mt
