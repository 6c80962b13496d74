#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace mt {

/// Sound through OpenAL Soft: one AL source per voice with its own gain and pitch, one
/// static AL buffer per clip (made on first play, freed once the clip is gone). Sources
/// are listener-relative: the game's sound is not positional. A play of a clip still being
/// made waits without holding anyone up and starts in step once it is made (Update looks).
/// OpenAL types stay in the .cpp.
class OpenAlAudioBackend : public AudioBackend {
 public:
  /// Opens a device (empty name: the default one) and a context; null with `why` filled
  /// in when that fails. Never throws.
  static std::unique_ptr<OpenAlAudioBackend> TryCreate(const std::string& deviceName, std::string& why);
  ~OpenAlAudioBackend() override;

  /// The name OpenAL gives the opened device.
  const std::string& deviceName() const;
  /// Voices asked to play a clip that is still being made.
  std::size_t waitingVoices() const;

  const char* name() const override { return "OpenAL"; }
  AudioVoiceId CreateVoice() override;
  void DestroyVoice(AudioVoiceId voice) override;
  void Play(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, double offsetSeconds) override;
  void Stop(AudioVoiceId voice) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void SetParameters(AudioVoiceId voice, float gain, float pitch, bool loop) override;
  void Update() override;

 private:
  struct Impl;
  explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mt
