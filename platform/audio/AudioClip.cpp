/*
 * Holds PCM samples that are either given at construction or made later by a stored function. Both
 * constructors settle the format first, because the frame arithmetic after it relies on a channel
 * count of 1 or 2. For a lazy clip the first samples() call runs the maker under a once flag.
 * ready_ is stored last, with release order, so a thread that sees it true also sees the finished
 * buffer.
 */
#include "audio/AudioClip.h"

#include <string>
#include <utility>

#include "core/Log.h"

namespace mt {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  SettleFormat();
  // Channels are 1 or 2 by now, so the remainder is at most 1 and one pop_back is enough: 7 stereo
  // samples become 6, which is 3 frames.
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
    Log::Warning("AudioClip '" + name_ + "': odd sample count for stereo; the last sample is dropped");
    samples_.pop_back();
  }
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames, Maker make)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames), make_(std::move(make)) {
  SettleFormat();
  // Calling an empty std::function throws, so a missing maker becomes one that gives nothing, and
  // Make pads that to frames_ of silence.
  if (!make_) make_ = [] { return std::vector<float>(); };
}

void AudioClip::SettleFormat() {
  if (channels_ != 1 && channels_ != 2) {
    Log::Error("AudioClip '" + name_ + "': " + std::to_string(channels_) + " channels; taken as mono");
    channels_ = 1;
  }
  if (sampleRate_ <= 0) {
    Log::Error("AudioClip '" + name_ + "': sample rate " + std::to_string(sampleRate_) + "; taken as 44100");
    sampleRate_ = 44100;
  }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int channels, int sampleRate, std::size_t frames,
                                                 Maker make) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, frames, std::move(make)));
}

const std::vector<float>& AudioClip::samples() const {
  // If the maker throws, the once flag stays unset and the next call tries again.
  if (!ready()) std::call_once(made_, [this] { Make(); });
  return samples_;
}

void AudioClip::Make() const {
  std::vector<float> made = make_();
  const std::size_t wanted = frames_ * static_cast<std::size_t>(channels_);
  if (made.size() != wanted) {
    Log::Error("AudioClip '" + name_ + "': made " + std::to_string(made.size()) + " samples for " +
               std::to_string(wanted) + "; cut or padded with silence to its length");
    made.resize(wanted, 0.0f);
  }
  samples_ = std::move(made);
  // Frees whatever the maker captured; it is not called again.
  make_ = nullptr;
  ready_.store(true, std::memory_order_release);
}

}  // namespace mt
