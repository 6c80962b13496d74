// The audio system's device constructor: it opens OpenAL, so it lives with the devices
// (mergetide_devices), and a headless program (the server's replay checks) never links it.
#include "audio/AudioSystem.h"

#include "audio/NullAudioBackend.h"
#include "audio/OpenAlAudioBackend.h"
#include "core/Log.h"

namespace mt {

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
