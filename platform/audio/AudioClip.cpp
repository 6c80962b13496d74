#include "audio/AudioClip.h"

#include <string>

#include "core/Log.h"

namespace mt {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) {
    Log::Error("AudioClip '" + name_ + "': " + std::to_string(channels_) + " channels; taken as mono");
    channels_ = 1;
  }
  if (sampleRate_ <= 0) {
    Log::Error("AudioClip '" + name_ + "': sample rate " + std::to_string(sampleRate_) + "; taken as 44100");
    sampleRate_ = 44100;
  }
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
    Log::Warning("AudioClip '" + name_ + "': odd sample count for stereo; the last sample is dropped");
    samples_.pop_back();
  }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

}  // namespace mt
