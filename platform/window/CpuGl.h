#pragma once

// Private to platform/window: whether the GL a window would draw with runs on the CPU.

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace mt {

/// Tells whether the only GL at hand is a rasterizer on the CPU (Mesa's llvmpipe or
/// softpipe, as in a virtual display); the window then draws with the engine's own
/// software target, which redraws only what changed, instead of GL drawing every frame.
class CpuGl {
 public:
  /// True when it is known before any GL is made: an X server that offers no direct
  /// rendering (no DRI3, DRI2 or NVIDIA GLX, as Xvfb), or software GL asked for in the
  /// environment. False means unknown: make the renderer and ask it.
  static bool KnownBeforehand(SDL_Window* window);
  /// True when a renderer already made draws on the CPU (SDL's software renderer, or GL
  /// whose renderer string names a software rasterizer).
  static bool DrawsWith(SDL_Renderer* renderer, const std::string& rendererName);
};

}  // namespace mt
