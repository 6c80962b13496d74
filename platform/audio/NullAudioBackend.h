#pragma once

#include "audio/AudioBackend.h"

namespace mt {

/// The silent backend of headless runs and tests: voices exist but make no sound.
/// Playback still advances with time, because AudioSource keeps its own play position.
class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool audible() const override { return false; }
  AudioVoiceId CreateVoice() override { return ++lastVoice_; }
  void DestroyVoice(AudioVoiceId) override {}
  void Play(AudioVoiceId, const std::shared_ptr<AudioClip>&, bool, double) override {}
  void Stop(AudioVoiceId) override {}
  void Pause(AudioVoiceId) override {}
  void Resume(AudioVoiceId) override {}
  void SetParameters(AudioVoiceId, float, float, bool) override {}

 private:
  AudioVoiceId lastVoice_ = 0;
};

}  // namespace mt
