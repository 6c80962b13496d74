#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioBackend.h"
#include "core/Component.h"

namespace mt {

class AudioClip;
class AudioSystem;

/// A sound channel on an object: plays one clip at a volume and pitch, once or looping.
/// The play position advances by real frame time x pitch (from the frame after Play), so
/// isPlaying() turns false when a one-shot clip has run out, with or without a device.
/// Disabling the component stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  /// Starts the clip when the component becomes enabled (off by default).
  bool playOnAwake = false;

  /// Sets the clip; a playing source stops.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// The clip (may be null).
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// Plays the clip over and over (takes effect at once, also while playing).
  void SetLoop(bool loop);
  /// True when the clip loops.
  bool loop() const { return loop_; }
  /// Sets the volume, clamped to 0..1 (NaN is refused with a warning).
  void SetVolume(float volume);
  /// The volume, 0 to 1.
  float volume() const { return volume_; }
  /// Sets the playback rate (1 normal, 2 an octave up and twice as fast); must be > 0,
  /// other values are refused with a warning and the old pitch kept.
  void SetPitch(float pitch);
  /// The playback rate.
  float pitch() const { return pitch_; }

  /// Plays the clip from its start (restarts a playing source). Without a clip, or on a
  /// disabled source, a warning is logged and nothing plays.
  void Play();
  /// Stops and rewinds.
  void Stop();
  /// Holds playback where it is (isPlaying turns false, UnPause continues).
  void Pause();
  /// Continues after Pause; does nothing otherwise.
  void UnPause();
  /// True from Play until Stop, Pause, or the end of a one-shot clip.
  bool isPlaying() const { return playing_ && !paused_; }
  /// True while held by Pause.
  bool isPaused() const { return paused_; }
  /// The play position in clip seconds.
  double time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  /// Moves the play position on by `realSeconds` x pitch (called by the audio system).
  void Advance(double realSeconds);
  /// Registers with the live audio system if not yet; returns it (null without an application).
  AudioSystem* EnsureSystem();
  /// Forgets the system (it is going away); the sound stops.
  void Detach();
  /// Gives up its voice on the system's backend (the system is moving to another one).
  void LeaveBackend();
  /// Takes a voice on the system's new backend and, when playing or paused, goes on there from where it is.
  void Resound();
  void PushParameters();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  std::int64_t playFrame_ = 0;
  AudioSystem* system_ = nullptr;
  AudioVoiceId voice_ = 0;
};

}  // namespace mt
