#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Subsystem.h"
#include "input/InputFrame.h"
#include "input/InputSource.h"

namespace mt {

class ScriptedInput;

/// The input of the current frame: the primary pointer (mouse or first touch), named
/// buttons ("Cancel" is the back button), the screen size and its safe area. It is read
/// from its source at the start of each frame and stays the same for the whole frame;
/// it is read also while the game is paused. Positions are pixels, origin bottom-left, y up.
class Input : public Subsystem {
 public:
  /// An input fed by a fresh ScriptedInput (headless default: 540x1200, nothing held).
  Input();
  ~Input() override;

  /// Reads this frame's state from the source.
  void BeginFrame() override;

  /// Replaces the source (a null source is refused with an error).
  void SetSource(std::unique_ptr<InputSource> source);
  /// The current source.
  InputSource& source() const { return *source_; }
  /// The scripted source, installing a fresh one when another kind is in use.
  ScriptedInput& UseScriptedInput();
  /// The current source when it is a scripted one, else null (no cast: it is noted when set).
  ScriptedInput* scriptedSource() const { return scripted_; }

  /// True while the pointer is held.
  bool pointerHeld() const { return now_.pointerHeld; }
  /// True in the frame in which the pointer went down.
  bool pointerWentDown() const { return now_.pointerHeld && !wasHeld_; }
  /// True in the frame in which the pointer was let go.
  bool pointerWentUp() const { return !now_.pointerHeld && wasHeld_; }
  /// Where the pointer is, in screen pixels.
  Vec2 pointerPosition() const { return now_.pointerPosition; }
  /// True while the named button is held.
  bool GetButton(std::string_view name) const;
  /// True in the frame in which the named button went down.
  bool GetButtonDown(std::string_view name) const;

  /// Text typed since the last frame (UTF-8, '\b' Backspace, '\n' Enter), for the focused text entry.
  const std::string& typedText() const { return now_.textTyped; }

  /// Screen width in pixels.
  int screenWidth() const { return now_.screenWidth; }
  /// Screen height in pixels.
  int screenHeight() const { return now_.screenHeight; }
  /// The safe area in pixels.
  Rect safeArea() const { return now_.safeArea; }
  /// Width in pixels of the display the screen is shown on (centred, of its full height).
  int displayWidth() const { return now_.displayWidth; }
  /// Height in pixels of the display the screen is shown on.
  int displayHeight() const { return now_.displayHeight; }
  /// Everything read this frame (pointer, buttons, screen).
  const InputFrame& frame() const { return now_; }

  /// Tells that the app lost the focus (its window went to the back or was minimised);
  /// focusLost is raised at the start of the next frame.
  void NotifyFocusLost() { focusLostPending_ = true; }
  /// Raised at the start of a frame after the app lost the focus.
  Event<>& focusLost() { return focusLost_; }

 private:
  std::unique_ptr<InputSource> source_;
  ScriptedInput* scripted_ = nullptr;  // source_, when it is a scripted one
  InputFrame now_;
  InputFrame read_;
  bool wasHeld_ = false;
  bool focusLostPending_ = false;
  Event<> focusLost_;
};

}  // namespace mt
