/*
 * Draws the scenes and then the overlays through one shared routine, so window and screenshot get
 * the same layers. A screenshot request only stores its path and time. The first draw at or after
 * that time renders again offscreen, writes the file and quits.
 */
#include "render/RenderSystem.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"
#include "input/Input.h"
#include "render/PngWriter.h"
#include "render/RenderTarget.h"
#include "render/SoftwareRenderTarget.h"
#include "render/SpritePainter.h"

namespace mt {

void RenderSystem::RequestScreenshot(std::string path, double atSeconds) {
  path_ = std::move(path);
  at_ = atSeconds;
  pending_ = true;
  written_ = false;
  error_.clear();
}

int RenderSystem::AddOverlay(std::function<void(RenderTarget&)> draw) {
  // Ids count up from 1 without reuse, so a stale id can't remove a newer overlay.
  overlays_.push_back({++lastOverlayId_, std::move(draw)});
  return lastOverlayId_;
}

void RenderSystem::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& overlay) { return overlay.id == id; });
}

void RenderSystem::RenderAll(RenderTarget& target) {
  renderer_.Render(target);
  // Later overlays land on top; a callback must not add or remove overlays, which could invalidate
  // this loop's iterators.
  for (const Overlay& overlay : overlays_) overlay.draw(target);
}

void RenderSystem::Draw() {
  if (target_) {
    RenderAll(*target_);
    target_->Present();
    // The first frame is out: the looks kept for later may be painted now.
    if (++framesDrawn_ == 1) {
      if (SpritePainter* painter = Application::Current().Find<SpritePainter>()) painter->FirstFrameShown();
    }
  }
  // Needs no target, so screenshots also work without a window.
  if (pending_ && Time::time() >= at_) TakeScreenshot();
}

void RenderSystem::TakeScreenshot() {
  pending_ = false;
  const Input& input = Application::Current().Get<Input>();
  // The whole display: a landscape window's picture shows the sides around the game's screen.
  SoftwareRenderTarget picture(input.displayWidth(), input.displayHeight());
  RenderAll(picture);
  if (PngWriter::Write(picture, path_, error_)) {
    written_ = true;
    Log::Info("screenshot written to " + path_);
  } else {
    Log::Error(error_);
  }
  // Also reached when writing failed; error_ then holds the reason.
  Application::Current().Quit();
}

}  // namespace mt
