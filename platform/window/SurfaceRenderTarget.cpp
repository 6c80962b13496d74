/*
 * Records a frame's calls in frame_ and rasterizes them only in Present, into picture_, an RGBA
 * image that lasts from frame to frame. Present converts the changed areas into the window's
 * surface, sends them to the display and swaps frame_ with shown_, which the next frame is
 * compared with. Clear has to open each frame: it picks up the window's size and resets the list.
 */
#include "window/SurfaceRenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "core/Log.h"

namespace mt {

SurfaceRenderTarget::SurfaceRenderTarget(SDL_Window* window)
    : window_(window), frame_(std::make_unique<DrawList>()), shown_(std::make_unique<DrawList>()) {
  Refresh();
}

SurfaceRenderTarget::~SurfaceRenderTarget() = default;

bool SurfaceRenderTarget::usable() const { return SDL_GetWindowSurface(window_) != nullptr; }

void SurfaceRenderTarget::Refresh() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  // At least one pixel each way, so the share worked out in Present never divides by zero.
  w = std::max(1, w), h = std::max(1, h);
  if (w != width_ || h != height_ || picture_.width() != w || picture_.height() != h) {
    width_ = w, height_ = h;
    picture_.Resize(w, h);
    redrawAll_ = true;
  }
}

Vec2 SurfaceRenderTarget::size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void SurfaceRenderTarget::Clear(Color color) {
  Refresh();
  frame_->Reset(size());
  frame_->Clear(color);
}

void SurfaceRenderTarget::DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                                    Color tint) {
  frame_->DrawImage(sprite, origin, axisX, axisY, tint);
}

void SurfaceRenderTarget::FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) {
  frame_->FillBelowCurve(curve, thickness, bottomY, color);
}

void SurfaceRenderTarget::FillDot(Vec2 center, float radius, Color color) { frame_->FillDot(center, radius, color); }

void SurfaceRenderTarget::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  if (surface->w != width_ || surface->h != height_) {
    // The window changed size since the frame began: draw it all at the surface's size next time.
    redrawAll_ = true;
    return;
  }
  // Bounds are inclusive, hence the -1 here and the +1 for w and h below: columns 0 to 539 are 540
  // pixels.
  const PixelRect all{0, width_ - 1, 0, height_ - 1};
  std::vector<PixelRect> changed = redrawAll_ ? std::vector<PixelRect>{all} : frame_->ChangedSince(*shown_);
  redrawAll_ = false;
  std::vector<SDL_Rect> sent;
  long long pixels = 0;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return;
  frame_->PlayAreas(changed, picture_);
  for (const PixelRect& rect : changed) {
    const PixelRect area = rect.Intersection(all);
    if (area.empty()) continue;
    const int w = area.col1 - area.col0 + 1, h = area.row1 - area.row0 + 1;
    // The picture's rows are packed at 4 bytes a pixel: at width 540, row 2, column 10 starts at
    // byte (2 * 540 + 10) * 4 = 4360. The surface's rows lie pitch bytes apart, which can include
    // padding.
    const std::uint8_t* from = picture_.pixels().data() + (static_cast<std::size_t>(area.row0) * width_ + area.col0) * 4;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(area.row0) * surface->pitch +
               static_cast<std::size_t>(area.col0) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, from, width_ * 4, surface->format->format, to, surface->pitch);
    sent.push_back({area.col0, area.row0, w, h});
    pixels += static_cast<long long>(w) * h;
  }
  if (lock) SDL_UnlockSurface(surface);
  lastShare_ = static_cast<double>(pixels) / (static_cast<double>(width_) * height_);
  if (!sent.empty() && SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) != 0) {
    Log::Warning(std::string("window: cannot show the frame: ") + SDL_GetError());
    // The swap below still records this frame as shown, so a comparison alone would miss the areas
    // that never arrived.
    redrawAll_ = true;
  }
  std::swap(frame_, shown_);
}

}  // namespace mt
