#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mt {

/// A piece of sound held in memory: float PCM samples (-1 to 1), mono or stereo
/// (interleaved left, right), at a sample rate. Shared between sources by shared_ptr.
/// A clip made by code may be lazy: its length is known at once, its samples are made the
/// first time anything asks for them (a device, or AudioSystem::Prepare ahead of time), so
/// a run that plays nothing aloud never makes them. Thread-safe for that one making.
class AudioClip {
 public:
  /// What makes a lazy clip's interleaved samples.
  using Maker = std::function<std::vector<float>()>;

  /// Makes a clip; channels other than 1 or 2, a rate <= 0 or a sample count that is not
  /// a whole number of frames are logged and repaired (mono, 44100 Hz, trailing samples dropped).
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  /// A shared clip, the form sources hold.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                           std::vector<float> samples);
  /// A lazy clip of `frames` frames whose samples `make` gives on first use (any thread; a
  /// second asker waits for the first). Made samples of another length are logged and cut or
  /// padded with silence to `frames`: the length the game already counted on stays the truth.
  static std::shared_ptr<AudioClip> CreateLazy(std::string name, int channels, int sampleRate, std::size_t frames,
                                               Maker make);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The clip's name (for logs and traces).
  const std::string& name() const { return name_; }
  /// 1 for mono, 2 for stereo.
  int channels() const { return channels_; }
  /// Frames per second.
  int sampleRate() const { return sampleRate_; }
  /// Number of frames (one sample per channel each).
  std::size_t frames() const { return frames_; }
  /// Length in seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  /// The interleaved samples; a lazy clip makes them now (or waits for their making elsewhere).
  const std::vector<float>& samples() const;
  /// True once the samples are there; never waits.
  bool ready() const { return ready_.load(std::memory_order_acquire); }

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::size_t frames, Maker make);
  void Make() const;
  // Takes a channel count other than one or two as mono and a sample rate below one as 44100, saying so.
  void SettleFormat();

  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::size_t frames_ = 0;
  // Filled once, by Make for a lazy clip; read only after ready_ turns true or the once flag passed.
  mutable std::vector<float> samples_;
  mutable Maker make_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{false};
};

}  // namespace mt
