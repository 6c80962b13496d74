#pragma once

#include <cstdint>
#include <memory>

namespace mt {

class AudioClip;

/// Names one playing channel inside a backend; 0 is "none".
using AudioVoiceId = std::uint32_t;

/// Where sound actually goes. The engine's own model (AudioSource) decides what plays
/// and when it ends; a backend only mirrors those decisions to a device. All calls
/// come from the game thread. Unknown voice ids are ignored.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// A short name for logs ("null", "OpenAL").
  virtual const char* name() const = 0;
  /// False for a backend that never sounds, so clips need never be made for it.
  virtual bool audible() const { return true; }
  /// Makes a voice for one source; 0 when the device has no voice left.
  virtual AudioVoiceId CreateVoice() = 0;
  /// Stops and frees a voice.
  virtual void DestroyVoice(AudioVoiceId voice) = 0;
  /// Starts `clip` on the voice from `offsetSeconds` (clip time). A lazy clip still being made
  /// must not hold up the game thread: the voice then starts once it is ready, in step.
  virtual void Play(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, double offsetSeconds) = 0;
  /// Stops the voice.
  virtual void Stop(AudioVoiceId voice) = 0;
  /// Holds the voice where it is.
  virtual void Pause(AudioVoiceId voice) = 0;
  /// Continues a held voice.
  virtual void Resume(AudioVoiceId voice) = 0;
  /// Sets gain (0 to 1), playback rate (> 0) and looping.
  virtual void SetParameters(AudioVoiceId voice, float gain, float pitch, bool loop) = 0;
  /// Once a frame, after the sources advanced: housekeeping (freeing unused buffers).
  virtual void Update() {}
};

}  // namespace mt
