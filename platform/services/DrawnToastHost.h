#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "services/ToastHost.h"
#include "services/ToastRecord.h"

namespace mt {

class RenderSystem;
class RenderTarget;
struct Sprite;

/// The desktop's toasts, drawn as a phone shows them: each one a dark rounded pill with
/// light text near the bottom of the screen, fading in and out, Short 2 s and Long 3.5 s,
/// one after the other. It draws over every picture of the render system (window frames
/// and screenshots) and keeps the record of what it showed. Times are unscaled game time,
/// so toasts keep running while the game is paused. Game thread only.
class DrawnToastHost : public ToastHost {
 public:
  /// Seconds a toast takes to fade in, and again to fade out.
  static constexpr double fadeSeconds = 0.15;

  /// Draws over `render`'s pictures (which must outlive this host).
  explicit DrawnToastHost(RenderSystem& render);
  ~DrawnToastHost() override;
  DrawnToastHost(const DrawnToastHost&) = delete;
  DrawnToastHost& operator=(const DrawnToastHost&) = delete;

  /// Queues a toast; it shows once the toasts before it have gone.
  void ShowToastMessage(std::string message, ToastLength length) override;
  /// Moves the queue on: the shown toast goes when its time is up and the next one comes.
  void AfterUpdate() override;

  /// Every toast that has come up so far, in order, with its times.
  const std::vector<ToastRecord>& shown() const { return shown_; }
  /// The toast on screen now, or null.
  const ToastRecord* current() const;
  /// How opaque the toast on screen is now (0 to 1; 0 when there is none).
  float opacity() const;

 private:
  struct Pending {
    std::string message;
    ToastLength length;
  };

  void DrawToasts(RenderTarget& target);

  RenderSystem& render_;
  int overlay_ = 0;
  std::deque<Pending> queue_;
  std::vector<ToastRecord> shown_;
  bool showing_ = false;
  // The current toast's pictures, made when it comes up.
  std::shared_ptr<Sprite> text_;
  std::shared_ptr<Sprite> pill_;
  int pictureHeight_ = 0;
};

}  // namespace mt
