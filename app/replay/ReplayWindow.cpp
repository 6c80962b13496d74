#include "app/replay/ReplayWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/replay/ReplayOverlay.h"
#include "app/replay/ReplayPlayback.h"
#include "localization/GameTexts.h"
#include "core/Application.h"
#include "render/RenderSystem.h"
#include "window/Window.h"

namespace mergetide {
namespace {

constexpr double kSpeeds[] = {1, 4, 16};
constexpr int kSpeedCount = 3;
// The most recorded frames one window frame catches up on (a stall is not raced through).
constexpr int kMostStepsAFrame = 64;
// Real seconds the end panel of a watched game stays before the window returns to the game.
constexpr double kEndPanelSeconds = 4;

}  // namespace

int ReplayWindow::Run(mt::Application& app, ReplayPlayback& playback, const Replay& replay,
                      const std::string& playerName, bool returnsByItself) {
  mt::WindowOptions options;
  options.width = replay.width;
  options.height = replay.height;
  options.safeArea = replay.safeArea;
  std::string error;
  std::unique_ptr<mt::Window> window = mt::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "mergetide: %s; run with --headless to check a replay without a window\n", error.c_str());
    return 1;
  }
  mt::RenderSystem& render = app.Get<mt::RenderSystem>();
  ReplayOverlay overlay(window->target(), playback);
  // The badge says what this is and whose game it was.
  std::string badge = GameTexts::Get(TextKey::ReplayBadgeText);
  if (!playerName.empty()) badge += " · " + playerName;
  overlay.SetBadge(render.renderer().text().Render(
      badge, ReplayOverlay::BadgeTextPixels(static_cast<float>(replay.height)), 0, mt::TextAnchor::MiddleCenter));

  // The first recorded frame is made before anything is shown: never a black window.
  render.SetTarget(nullptr);
  playback.Step();

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  std::optional<Clock::time_point> endedAt;
  double owed = 0;
  int speed = 0;
  bool paused = false;
  bool wasHeld = false;
  while (!app.quitRequested()) {
    window->PollEvents();
    if (window->closeRequested()) break;
    bool stop = false;
    for (const std::string& press : window->TakePresses()) stop = stop || press == "Cancel";
    // The overlay's buttons take a press of the mouse or a finger.
    const bool held = window->state().pointerHeld;
    if (held && !wasHeld) {
      switch (overlay.ControlAt(window->state().pointerPosition)) {
        case ReplayOverlay::Control::Pause: paused = !paused; break;
        case ReplayOverlay::Control::Speed: speed = (speed + 1) % kSpeedCount; break;
        case ReplayOverlay::Control::Exit: stop = true; break;
        case ReplayOverlay::Control::None: break;
      }
    }
    wasHeld = held;
    if (stop) break;
    for (const std::string& key : window->TakeKeys()) {
      if (key == "Space") paused = !paused;
      if (key == "1" || key == "2" || key == "3") speed = key[0] - '1';
      if (key == "Right") speed = (speed + 1) % kSpeedCount;
    }
    // A watched game goes back to the title by itself a little after its end panel.
    if (playback.done() && !endedAt) endedAt = Clock::now();
    if (returnsByItself && endedAt && std::chrono::duration<double>(Clock::now() - *endedAt).count() >= kEndPanelSeconds) {
      break;
    }
    overlay.SetPaused(paused);
    overlay.SetSpeedIndex(speed);

    const Clock::time_point now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!paused && !playback.done()) owed = std::min(owed + real * kSpeeds[speed], 1.0);

    // Play what the real time owes; only the last frame of a batch is drawn.
    int steps = 0;
    render.SetTarget(nullptr);
    while (!paused && !playback.done() && steps < kMostStepsAFrame) {
      const double due = playback.nextSeconds();
      if (owed < due) break;
      owed -= due;
      ++steps;
      playback.Step();
    }
    // Draw the picture as it stands (also while paused, or when no frame was due); drawing runs no game code.
    render.SetTarget(&overlay);
    render.Draw();
    if (!window->vsync()) std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(30, window->refreshRate())));
  }
  render.SetTarget(nullptr);
  return 0;
}

}  // namespace mergetide
