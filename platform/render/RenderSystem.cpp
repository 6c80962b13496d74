#include "render/RenderSystem.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"
#include "input/Input.h"
#include "render/PngWriter.h"
#include "render/RenderTarget.h"
#include "render/SoftwareRenderTarget.h"

namespace mt {

void RenderSystem::RequestScreenshot(std::string path, double atSeconds) {
  path_ = std::move(path);
  at_ = atSeconds;
  pending_ = true;
  written_ = false;
  error_.clear();
}

void RenderSystem::Draw() {
  if (target_) {
    renderer_.Render(*target_);
    target_->Present();
    ++framesDrawn_;
  }
  if (pending_ && Time::time() >= at_) TakeScreenshot();
}

void RenderSystem::TakeScreenshot() {
  pending_ = false;
  const Input& input = Application::Current().Get<Input>();
  // The whole display: a landscape window's picture shows the sides around the game's screen.
  SoftwareRenderTarget picture(input.displayWidth(), input.displayHeight());
  renderer_.Render(picture);
  if (PngWriter::Write(picture, path_, error_)) {
    written_ = true;
    Log::Info("screenshot written to " + path_);
  } else {
    Log::Error(error_);
  }
  Application::Current().Quit();
}

}  // namespace mt
