#pragma once

#include "core/Component.h"
#include "core/Event.h"

namespace mt {
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

class SandToast;

/// The title's intro: one second after the scene starts it opens the transition cover, drops
/// the logo in from above until it settles, pops the touch-to-start box in and then raises
/// gameTitleReady. Afterwards the logo floats and the box breathes. When the options window
/// closes (optionClose) it refreshes the title's words in the current language.
class MotionGraphicController : public mt::Component {
 public:
  /// The logo (editor); it drops onto its authored anchored position.
  mt::RectTransform* logo = nullptr;
  /// The touch-to-start box (editor); it grows in from nothing.
  mt::RectTransform* startBox = nullptr;
  /// The touch-to-start label inside the box (editor).
  mt::Text* startTouchText = nullptr;
  /// The start control's refusal messages, re-read with the title's words (editor; may be null).
  SandToast* sandToast = nullptr;
  /// Seconds after the scene starts at which the cover opens and the logo starts to drop.
  float coverDelay = 1.0f;
  /// Seconds the logo takes to fall and settle.
  float dropSeconds = 1.0f;
  /// Seconds the start box takes to grow in.
  float boxSeconds = 0.4f;
  /// How far above its place the logo starts, in canvas units.
  float dropHeight = 1400.0f;

  /// True once the logo and the box are in place (gameTitleReady has been raised).
  bool titleReady() const { return ready_; }

  /// Reads the title's words again in the current language, with that language's layout.
  void RefreshTitle();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  mt::Routine Intro();

  mt::Vec2 logoRest_;
  double settledAt_ = 0;
  bool ready_ = false;
  bool listening_ = false;
  mt::ListenerHandle closeListener_;
};

}  // namespace mergetide
