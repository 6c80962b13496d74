#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

  /// Something drawn over the scenes in every picture (window frames and screenshots):
  /// system notifications, for one. Returns an id for RemoveOverlay.
  int AddOverlay(std::function<void(RenderTarget&)> draw);
  /// Stops drawing an overlay; an unknown id is ignored.
  void RemoveOverlay(int id);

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
  void RenderAll(RenderTarget& target);

  struct Overlay {
    int id;
    std::function<void(RenderTarget&)> draw;
  };
  std::vector<Overlay> overlays_;
  int lastOverlayId_ = 0;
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
