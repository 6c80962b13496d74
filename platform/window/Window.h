#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Vec2.h"
#include "input/InputFrame.h"
#include "input/InputSource.h"
#include "window/WindowOptions.h"

namespace mt {

class RenderTarget;

/// The game's window on SDL2: a high-DPI aware window with a renderer (vsync where the
/// display offers it) and the mouse, touch and keys that come to it. Mouse and the first
/// finger drive the one pointer; Escape and the Android back key are "Cancel".
class Window {
 public:
  /// Readies a process that will open a window; call it first, before the process starts
  /// threads. Opening the window then never forks (where no desktop bus runs, none is
  /// started for it), so other threads may work while it opens.
  static void PrepareProcess();
  /// Opens a window; null (with `error` saying why) when no display can be opened.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Handles everything the system sent since the last call.
  void PollEvents();
  /// Waits for the next frame: until `due` on the desktop; in a browser until the page's
  /// next animation frame (which a hidden tab does not get), whatever `due` says.
  void WaitUntil(std::chrono::steady_clock::time_point due);
  /// True once the window was asked to close.
  bool closeRequested() const;
  /// Raised from PollEvents when the window loses the focus or is minimised or hidden.
  Event<>& focusLost();
  /// The drawable size in pixels (more than the window's points on a high-DPI display).
  Vec2 pixelSize() const;
  /// What the frame is drawn into; it presents to the window.
  RenderTarget& target();
  /// The pointer, buttons and screen as of the last PollEvents: pixels of the game screen
  /// (which a landscape window holds as a centred portrait area), origin bottom-left.
  const InputFrame& state() const;
  /// The buttons pressed since the last call, oldest first (each reported once).
  std::vector<std::string> TakePresses();
  /// The text typed since the last call (UTF-8).
  std::string TakeTypedText();
  /// The names of the keys pressed since the last call ("Space", "1", ...), oldest first; the game never sees them.
  std::vector<std::string> TakeKeys();
  /// An input source reading this window (it must not outlive the window).
  std::unique_ptr<InputSource> CreateInputSource();
  /// The display's refresh rate in hertz (60 when unknown).
  int refreshRate() const;
  /// True when presenting waits for the display.
  bool vsync() const;
  /// The SDL renderer's name ("opengl", "software", ...).
  const std::string& rendererName() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mt
