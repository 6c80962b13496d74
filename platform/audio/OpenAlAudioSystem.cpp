// The audio system's device constructor: it opens OpenAL, so it lives with the devices
// (mergetide_devices), and a headless program (the server's replay checks) never links it.
#include "audio/AudioSystem.h"

#include "audio/NullAudioBackend.h"
#include "audio/OpenAlAudioBackend.h"
#include "core/BackgroundWork.h"
#include "core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mt {

#ifdef __EMSCRIPTEN__
namespace {
// The device the page opens on its first touch, until then a promise.
std::promise<std::unique_ptr<AudioSystem>>& PendingDevice() {
  static std::promise<std::unique_ptr<AudioSystem>> pending;
  return pending;
}
bool devicePending = false;
}  // namespace

std::future<std::unique_ptr<AudioSystem>> AudioSystem::OpenDeviceAhead() {
  PendingDevice() = {};
  devicePending = true;
  // The page calls mergetide_page_touched from its first pointer or key event.
  EM_ASM({
    if (Module.mergetideListenForTouch) Module.mergetideListenForTouch();
  });
  return PendingDevice().get_future();
}
#else
std::future<std::unique_ptr<AudioSystem>> AudioSystem::OpenDeviceAhead() {
  return std::async(std::launch::async, [] { return std::make_unique<AudioSystem>(ChooseFor(false)); });
}
#endif

AudioSystem::AudioSystem(AudioBackendKind wanted, const std::string& deviceName) {
  if (wanted == AudioBackendKind::OpenAL) {
    std::string why;
    backend_ = OpenAlAudioBackend::TryCreate(deviceName, why);
    if (backend_) {
      kind_ = AudioBackendKind::OpenAL;
      return;
    }
    Log::Warning("audio: " + why + "; playing silently");
  }
  backend_ = std::make_unique<NullAudioBackend>();
}

}  // namespace mt

#ifdef __EMSCRIPTEN__
// Called by the page inside its first touch or key event, where a browser lets sound start.
extern "C" EMSCRIPTEN_KEEPALIVE void mergetide_page_touched() {
  if (!mt::devicePending) return;
  mt::devicePending = false;
  mt::PendingDevice().set_value(std::make_unique<mt::AudioSystem>(mt::AudioSystem::ChooseFor(false)));
}
#endif
