#pragma once

#include <cstdint>
#include <string>

#include "core/Subsystem.h"
#include "render/SceneRenderer.h"

namespace mt {

class RenderTarget;

/// The drawing service: in the draw phase of every frame it renders the scenes into the
/// current target (a window, usually) and presents it. It also takes one screenshot on
/// request: once game time reaches the asked second it renders the frame offscreen with
/// the software target at the display's size, writes a PNG and asks the application to quit.
class RenderSystem : public Subsystem {
 public:
  /// Draws into `target` from the next frame on (not owned; null: draw nothing).
  void SetTarget(RenderTarget* target) { target_ = target; }
  /// The current target, or null.
  RenderTarget* target() const { return target_; }
  /// What draws the scenes.
  SceneRenderer& renderer() { return renderer_; }
  /// Frames drawn into the target so far.
  std::int64_t framesDrawn() const { return framesDrawn_; }

  /// Renders into the target and presents; takes the screenshot when it is due.
  void Draw() override;

  /// Asks for a PNG of the first frame at or after `atSeconds` of game time.
  void RequestScreenshot(std::string path, double atSeconds);
  /// True while a screenshot is asked for and not yet taken.
  bool screenshotPending() const { return pending_; }
  /// True once the screenshot was written.
  bool screenshotWritten() const { return written_; }
  /// Why the screenshot could not be written ("" when it was, or is still to come).
  const std::string& screenshotError() const { return error_; }

 private:
  void TakeScreenshot();

  SceneRenderer renderer_;
  RenderTarget* target_ = nullptr;
  std::int64_t framesDrawn_ = 0;
  std::string path_;
  double at_ = 0;
  bool pending_ = false;
  bool written_ = false;
  std::string error_;
};

}  // namespace mt
