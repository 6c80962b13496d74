#include "audio/AudioSystem.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "audio/NullAudioBackend.h"
#include "audio/OpenAlAudioBackend.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

// AudioSystem(AudioBackendKind, deviceName) opens OpenAL: it is in OpenAlAudioSystem.cpp, with
// the devices (mergetide_devices), so a headless program never links OpenAL.

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
  for (AudioSource* source : sources_) {
    if (source->voice_) backend_->DestroyVoice(source->voice_);
    source->Detach();
  }
}

AudioBackendKind AudioSystem::ChooseFor(bool headless) {
  return headless ? AudioBackendKind::Null : AudioBackendKind::OpenAL;
}

void AudioSystem::Draw() {
  const double dt = Time::unscaledDeltaTime();
  for (AudioSource* source : sources_) source->Advance(dt);
  backend_->Update();
}

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace mt
