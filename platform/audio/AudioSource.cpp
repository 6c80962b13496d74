/*
 * Keeps the play state of one sound and mirrors it to a voice on the audio system's backend. The
 * position counted here decides when a clip ends, so playback runs its course even while voice_ is
 * 0. EnsureSystem links the source to the system before a voice can be made; OnDisable and the
 * destructor give up the voice first and then the registration. paused_ is true only while
 * playing_ is too, so a held source still counts as started.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {

AudioSource::~AudioSource() {
  if (!system_) return;
  if (voice_) system_->backend().DestroyVoice(voice_);
  system_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (playing_) Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushParameters();
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) {
    Log::Warning("AudioSource on '" + gameObject().name + "': volume NaN refused");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  PushParameters();
}

void AudioSource::SetPitch(float pitch) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused along
  // with zero and negatives.
  if (!(pitch > 0) || std::isinf(pitch)) {
    Log::Warning("AudioSource on '" + gameObject().name + "': pitch " + std::to_string(pitch) +
                 " refused (it must be above 0)");
    return;
  }
  pitch_ = pitch;
  PushParameters();
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource on '" + gameObject().name + "': Play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name + "': cannot play a disabled audio source");
    return;
  }
  AudioSystem* system = EnsureSystem();
  playing_ = true;
  paused_ = false;
  position_ = 0;
  playFrame_ = Time::frameCount();
  // Without an application the source still counts as playing, but no system advances it.
  if (!system) return;
  // A clip not made yet is made on a worker; the device starts it once it is there.
  if (!clip_->ready()) system->Prepare({clip_}, true);
  // A voice is kept between plays and reused; a source that got 0 earlier asks again here.
  if (!voice_) voice_ = system->backend().CreateVoice();
  system->backend().SetParameters(voice_, volume_, pitch_, loop_);
  system->backend().Play(voice_, clip_, loop_, 0);
}

void AudioSource::Stop() {
  if (system_ && voice_ && playing_) system_->backend().Stop(voice_);
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (system_ && voice_) system_->backend().Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (system_ && voice_) system_->backend().Resume(voice_);
}

void AudioSource::OnEnable() {
  EnsureSystem();
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // Stop comes first because it needs the voice, and the voice must go while system_ still leads
  // to its backend.
  Stop();
  if (!system_) return;
  if (voice_) system_->backend().DestroyVoice(voice_);
  voice_ = 0;
  system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::Advance(double realSeconds) {
  if (!playing_ || paused_ || !clip_) return;
  // A clip started during this frame begins sounding at its end.
  if (Time::frameCount() <= playFrame_) return;
  position_ += realSeconds * pitch_;
  const double length = clip_->length();
  // At pitch 2, 1.5 real seconds move the position by 3, which ends a 2 second one-shot clip.
  if (position_ < length) return;
  // fmod keeps the overshoot so a loop stays in step: position 4.5 in a 2 second clip becomes 0.5.
  // An empty clip cannot wrap, so it ends even when looping.
  if (loop_ && length > 0) {
    position_ = std::fmod(position_, length);
    return;
  }
  if (system_ && voice_) system_->backend().Stop(voice_);
  playing_ = false;
  position_ = 0;
}

AudioSystem* AudioSource::EnsureSystem() {
  if (system_ || !Application::HasCurrent()) return system_;
  system_ = &Application::Current().Get<AudioSystem>();
  system_->Register(*this);
  return system_;
}

void AudioSource::Detach() {
  system_ = nullptr;
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::LeaveBackend() {
  if (system_ && voice_) system_->backend().DestroyVoice(voice_);
  voice_ = 0;
}

// Runs after LeaveBackend has cleared voice_, so no old voice is lost. A paused source is started
// at its position and then held, which leaves the new voice ready for UnPause.
void AudioSource::Resound() {
  if (!system_ || !playing_ || !clip_) return;
  if (!clip_->ready()) system_->Prepare({clip_}, true);
  voice_ = system_->backend().CreateVoice();
  system_->backend().SetParameters(voice_, volume_, pitch_, loop_);
  system_->backend().Play(voice_, clip_, loop_, position_);
  if (paused_) system_->backend().Pause(voice_);
}

void AudioSource::PushParameters() {
  if (system_ && voice_) system_->backend().SetParameters(voice_, volume_, pitch_, loop_);
}

}  // namespace mt
