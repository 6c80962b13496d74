#define SDL_MAIN_HANDLED
#include "window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "input/PortraitScreen.h"
#ifdef __EMSCRIPTEN__
#include "web/WebPage.h"
#else
#include <dlfcn.h>
#include <link.h>

#include "window/CpuGl.h"
#include "window/DesktopBus.h"
#endif
#include "window/SdlRenderTarget.h"
#include "window/SurfaceRenderTarget.h"
#include "window/WindowInput.h"

namespace mt {
namespace {

constexpr const char* kCancel = "Cancel";

bool IsCancelKey(SDL_Scancode code) { return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK; }

// SDL falls back to drivers that show nothing when there is no display; a window run on one
// would go on unseen until killed. They serve only when asked for by SDL_VIDEODRIVER.
bool ShowsNothing(const char* driver) {
  if (!driver) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || std::string(asked).find(name) == std::string::npos;
}

#ifndef __EMSCRIPTEN__
// Keeps the GL driver that the renderer loaded mapped until the process ends. SDL unloads it
// when the window closes, and the driver's own small lasting allocations then point into
// unmapped code, which the leak checker of a sanitizer build cannot name or tell from ours;
// kept mapped, it names them and the game's suppression list leaves out that driver only.
void KeepGlDriverLoaded() {
  std::vector<std::string> driver;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("/dri/") != std::string::npos || name.find("libGLX_") != std::string::npos) {
          static_cast<std::vector<std::string>*>(found)->push_back(name);
        }
        return 0;
      },
      &driver);
  for (const std::string& name : driver) {
    // RTLD_NOLOAD: only the copy already there, now marked never to be unloaded.
    if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}
#endif

}  // namespace

struct Window::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderTarget> target;
  std::unique_ptr<SurfaceRenderTarget> surfaceTarget;
  std::string rendererName;
  bool vsync = false;
  bool closeRequested = false;
  InputFrame state;
  std::vector<std::string> presses;
  std::string typed;
  std::vector<std::string> keys;
  Event<> focusLost;
  // A press and release inside one poll still shows as held for one frame.
  bool releaseNextPoll = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  // Where the game's screen lies in the window's pixels.
  Rect screenArea;

  ~Impl() {
    target.reset();
    surfaceTarget.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // frees SDL's own state too
  }

  Vec2 PixelSize() const {
    int w = 0, h = 0;
    if (renderer) {
      SDL_GetRendererOutputSize(renderer, &w, &h);
    } else {
      SDL_GetWindowSizeInPixels(window, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
  }

  // Window points (origin top-left) to the game screen's pixels (origin bottom-left).
  Vec2 FromPoints(float x, float y) const {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window, &pw, &ph);
    Vec2 pixels = PixelSize();
    float sx = pw > 0 ? pixels.x / pw : 1, sy = ph > 0 ? pixels.y / ph : 1;
    return ToScreen({x * sx, pixels.y - y * sy});
  }

  // Window pixels (origin bottom-left) to the game screen's pixels.
  Vec2 ToScreen(Vec2 pixel) const { return {pixel.x - screenArea.x, pixel.y - screenArea.y}; }

  void SetHeld(bool held, bool& pressedThisPoll, bool& releaseLater) {
    if (held) {
      state.pointerHeld = true;
      pressedThisPoll = true;
    } else if (pressedThisPoll) {
      releaseLater = true;
    } else {
      state.pointerHeld = false;
    }
  }

  void HoldButton(bool held) {
    auto& buttons = state.buttonsHeld;
    auto at = std::find(buttons.begin(), buttons.end(), kCancel);
    if (held && at == buttons.end()) buttons.push_back(kCancel);
    if (!held && at != buttons.end()) buttons.erase(at);
  }

  // The GPU with vsync if there is one, else SDL's own software renderer.
  bool MakeRenderer(std::string& error) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name ? info.name : "unknown";
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
  }

  // The engine's software drawing into the window's surface, which is the display's own
  // memory (shared with the X server where it can be), not a GL texture. False when the
  // window has no surface.
  bool DrawIntoSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto surface = std::make_unique<SurfaceRenderTarget>(window);
    if (!surface->usable()) return false;
    surfaceTarget = std::move(surface);
    rendererName = "software, changed areas only (the GL here draws on the CPU)";
    vsync = false;
    return true;
  }

  // The screen's first layout, and a line in the log about the window.
  void ShowReady() {
    RefreshScreen();
    Log::Info("window: " + std::to_string(state.displayWidth) + "x" + std::to_string(state.displayHeight) +
              " pixels (game screen " + std::to_string(state.screenWidth) + "x" + std::to_string(state.screenHeight) +
              "), renderer " + rendererName + (vsync ? ", vsync" : ""));
  }

  void RefreshScreen() {
    Vec2 pixels = PixelSize();
    screenArea = PortraitScreen::Within(pixels, options.widestAspect);
    state.displayWidth = static_cast<int>(pixels.x);
    state.displayHeight = static_cast<int>(pixels.y);
    state.screenWidth = static_cast<int>(screenArea.width);
    state.screenHeight = static_cast<int>(screenArea.height);
    Rect safe{0, 0, pixels.x, pixels.y};
#ifdef __EMSCRIPTEN__
    // The page's own safe area (its CSS safe-area insets), unless one was given.
    if (!options.safeArea) safe = WebPage::SafeArea(pixels);
#endif
    if (options.safeArea && options.width > 0 && options.height > 0) {
      float sx = pixels.x / options.width, sy = pixels.y / options.height;
      const Rect& a = *options.safeArea;
      safe = Rect{a.x * sx, a.y * sy, a.width * sx, a.height * sy};
    }
    state.safeArea = PortraitScreen::SafeAreaWithin(safe, screenArea);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

void Window::PrepareProcess() {
#ifndef __EMSCRIPTEN__
  DesktopBus::NeverStartOne();
#endif
}

void Window::WaitUntil(std::chrono::steady_clock::time_point due) {
#ifdef __EMSCRIPTEN__
  (void)due;
  WebPage::WaitForAnimationFrame();
#else
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
#endif
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display can be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver)) {
    error = std::string("no display can be opened (DISPLAY and WAYLAND_DISPLAY lead nowhere; SDL offered only its '") +
            (driver ? driver : "none") + "' driver, which shows nothing)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int points[2] = {std::max(1, options.width), std::max(1, options.height)};
#ifdef __EMSCRIPTEN__
  // The page's canvas, sized by the page's style: it follows the viewport from then on.
  flags |= SDL_WINDOW_RESIZABLE;
  WebPage::CanvasPoints(points[0], points[1]);
#endif
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  points[0], points[1], flags);
  if (!impl->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL through SDL's renderer; its software one where the browser offers no WebGL.
  if (!impl->MakeRenderer(error)) return nullptr;
  impl->target = std::make_unique<SdlRenderTarget>(impl->renderer);
  impl->ShowReady();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
#else
  // Where GL is known to draw on the CPU, no renderer is made at all (making one loads and
  // starts the whole GL driver, the longest part of opening the window in a virtual display).
  if (CpuGl::KnownBeforehand(impl->window) && impl->DrawIntoSurface()) {
    impl->ShowReady();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
  }
  // Otherwise a renderer, and its GL asked whether it draws on the CPU.
  if (!impl->MakeRenderer(error)) return nullptr;
  KeepGlDriverLoaded();
  if (CpuGl::DrawsWith(impl->renderer, impl->rendererName)) {
    // The window's surface and a renderer cannot both draw into one window.
    SDL_DestroyRenderer(impl->renderer);
    impl->renderer = nullptr;
    if (!impl->DrawIntoSurface() && !impl->MakeRenderer(error)) return nullptr;
  }
  if (impl->renderer) impl->target = std::make_unique<SdlRenderTarget>(impl->renderer);
  impl->ShowReady();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
#endif
}

void Window::PollEvents() {
  Impl& m = *impl_;
  if (m.releaseNextPoll) m.state.pointerHeld = false;
  m.releaseNextPoll = false;
  bool pressed = false, released = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        m.closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) m.closeRequested = true;
        // Uncovered or resized: what the window showed may be gone.
        if (m.surfaceTarget && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
          m.surfaceTarget->RedrawAll();
        }
        // Another window took the keyboard, or this one was minimised or hidden.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            event.window.event == SDL_WINDOWEVENT_HIDDEN) {
          m.focusLost.Invoke();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches come through the finger events; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        m.state.pointerPosition = m.FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        m.SetHeld(event.type == SDL_MOUSEBUTTONDOWN, pressed, released);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        m.state.pointerPosition = m.FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (event.type == SDL_FINGERDOWN && !m.fingerDown) m.fingerDown = true, m.finger = event.tfinger.fingerId;
        if (!m.fingerDown || event.tfinger.fingerId != m.finger) break;
        Vec2 pixels = m.PixelSize();
        m.state.pointerPosition = m.ToScreen({event.tfinger.x * pixels.x, (1 - event.tfinger.y) * pixels.y});
        if (event.type == SDL_FINGERUP) m.fingerDown = false;
        m.SetHeld(event.type != SDL_FINGERUP, pressed, released);
        break;
      }
      case SDL_KEYDOWN:
        if (!event.key.repeat) m.keys.emplace_back(SDL_GetKeyName(event.key.keysym.sym));
        if (IsCancelKey(event.key.keysym.scancode) && !event.key.repeat) {
          m.presses.push_back(kCancel);
          m.HoldButton(true);
        }
        // Text entry's editing keys go with the typed text, in order (a held Backspace repeats).
        if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) m.typed += '\b';
        if (event.key.keysym.scancode == SDL_SCANCODE_RETURN || event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
          if (!event.key.repeat) m.typed += '\n';
        }
        break;
      case SDL_KEYUP:
        if (IsCancelKey(event.key.keysym.scancode)) m.HoldButton(false);
        break;
      case SDL_TEXTINPUT:
        m.typed += event.text.text;
        break;
      default:
        break;
    }
  }
  if (released) m.releaseNextPoll = true;
  m.RefreshScreen();
}

bool Window::closeRequested() const { return impl_->closeRequested; }

Event<>& Window::focusLost() { return impl_->focusLost; }

Vec2 Window::pixelSize() const { return impl_->PixelSize(); }

RenderTarget& Window::target() {
  if (impl_->surfaceTarget) return *impl_->surfaceTarget;
  return *impl_->target;
}

const InputFrame& Window::state() const { return impl_->state; }

std::vector<std::string> Window::TakePresses() { return std::exchange(impl_->presses, {}); }

std::string Window::TakeTypedText() { return std::exchange(impl_->typed, {}); }
std::vector<std::string> Window::TakeKeys() { return std::exchange(impl_->keys, {}); }

std::unique_ptr<InputSource> Window::CreateInputSource() { return std::make_unique<WindowInput>(*this); }

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

bool Window::vsync() const { return impl_->vsync; }

const std::string& Window::rendererName() const { return impl_->rendererName; }

}  // namespace mt
