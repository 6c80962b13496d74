#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mt {

/// A piece of sound held in memory: float PCM samples (-1 to 1), mono or stereo
/// (interleaved left, right), at a sample rate. Shared between sources by shared_ptr.
class AudioClip {
 public:
  /// Makes a clip; channels other than 1 or 2, a rate <= 0 or a sample count that is not
  /// a whole number of frames are logged and repaired (mono, 44100 Hz, trailing samples dropped).
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  /// A shared clip, the form sources hold.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                           std::vector<float> samples);

  /// The clip's name (for logs and traces).
  const std::string& name() const { return name_; }
  /// 1 for mono, 2 for stereo.
  int channels() const { return channels_; }
  /// Frames per second.
  int sampleRate() const { return sampleRate_; }
  /// Number of frames (one sample per channel each).
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Length in seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  /// The interleaved samples.
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::vector<float> samples_;
};

}  // namespace mt
