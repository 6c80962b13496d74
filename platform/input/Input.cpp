/*
 * Takes one snapshot of the input per frame. BeginFrame lets the source fill read_, repairs the
 * sizes and copies the result to now_, which the getters read until the next frame. Whoever
 * replaces source_ must update scripted_ with it, or that pointer would dangle.
 */
#include "input/Input.h"

#include <algorithm>

#include "core/Log.h"
#include "input/ScriptedInput.h"

namespace mt {
namespace {

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Input::Input() : source_(std::make_unique<ScriptedInput>()), scripted_(static_cast<ScriptedInput*>(source_.get())) {}

Input::~Input() = default;

void Input::BeginFrame() {
  // Saved before now_ is overwritten; the pointer's went-down and went-up tests compare the two.
  wasHeld_ = now_.pointerHeld;
  // A source may leave fields untouched, so last frame's presses and text would otherwise be
  // reported again.
  read_.buttonsPressed.clear();
  read_.textTyped.clear();
  source_->Read(read_);

  // A bad screen report keeps the last good size instead of breaking the layout.
  if (read_.screenWidth <= 0 || read_.screenHeight <= 0) {
    Log::Warning("The input source reported a screen of " + std::to_string(read_.screenWidth) + "x" +
                 std::to_string(read_.screenHeight) + "; the previous size was kept");
    read_.screenWidth = now_.screenWidth;
    read_.screenHeight = now_.screenHeight;
    read_.safeArea = now_.safeArea;
  }
  // The display holds the screen: never smaller than it.
  read_.displayWidth = std::max(read_.displayWidth, read_.screenWidth);
  read_.displayHeight = std::max(read_.displayHeight, read_.screenHeight);
  std::vector<std::string> wereHeld = std::move(now_.buttonsHeld);
  // Copied, not moved, because the next Read expects read_ to hold the previous report.
  now_ = read_;
  // A button held now that was not held before went down too.
  for (const std::string& name : now_.buttonsHeld) {
    if (!Has(wereHeld, name) && !Has(now_.buttonsPressed, name)) now_.buttonsPressed.push_back(name);
  }
  if (focusLostPending_) {
    // Cleared before the event, so a loss notified by a listener is kept for the next frame.
    focusLostPending_ = false;
    focusLost_.Invoke();
  }
}

void Input::SetSource(std::unique_ptr<InputSource> source) {
  if (!source) {
    Log::Error("Input was given no source; the current one stays");
    return;
  }
  source_ = std::move(source);
  scripted_ = dynamic_cast<ScriptedInput*>(source_.get());
}

ScriptedInput& Input::UseScriptedInput() {
  if (scripted_) return *scripted_;
  auto fresh = std::make_unique<ScriptedInput>();
  ScriptedInput& result = *fresh;
  source_ = std::move(fresh);
  scripted_ = &result;
  return result;
}

bool Input::GetButton(std::string_view name) const { return Has(now_.buttonsHeld, name); }

bool Input::GetButtonDown(std::string_view name) const { return Has(now_.buttonsPressed, name); }

}  // namespace mt
