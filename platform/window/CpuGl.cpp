#include "window/CpuGl.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>

namespace mt {
namespace {

// Mesa's switch for software GL ("1", "true"); "0" or unset leaves the choice to the driver.
bool SoftwareGlAskedFor() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (!value || !*value) return false;
  const std::string text = value;
  return text != "0" && text != "false";
}

}  // namespace

bool CpuGl::KnownBeforehand(SDL_Window* window) {
  if (SoftwareGlAskedFor()) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
  // Without a direct-rendering extension the X server hands out no GPU: Mesa's GLX then
  // rasterizes on the CPU. NVIDIA's own GLX renders directly without DRI.
  Display* display = info.info.x11.display;
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, direct, &opcode, &event, &error)) return false;
  }
  return true;
#else
  (void)window;
  return false;
#endif
}

bool CpuGl::DrawsWith(SDL_Renderer* renderer, const std::string& name) {
  if (name == "software") return true;
  if (name.rfind("opengl", 0) != 0) return false;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (!window || !SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* text = reinterpret_cast<const char*>(getString(kGlRenderer));
  const std::string gl = text ? text : "";
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
         gl.find("Software Rasterizer") != std::string::npos || gl.find("swrast") != std::string::npos;
}

}  // namespace mt
