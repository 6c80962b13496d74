/*
 * Drives the registered sources once a frame and owns the backend they sound on. Sources are held
 * as raw pointers, so they must unregister before they die, and the destructor detaches those that
 * outlive the system. Lazy clips take one of two paths: an audible backend has them made on
 * workers, while a silent one only remembers them until TakeBackendOf brings in a device.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "audio/AudioSource.h"
#include "audio/AudioClip.h"
#include "audio/NullAudioBackend.h"
#include "core/BackgroundWork.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

// AudioSystem(AudioBackendKind, deviceName) opens OpenAL: it is in OpenAlAudioSystem.cpp, with
// the devices (mergetide_devices), so a headless program never links OpenAL.

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  // backend() and Draw dereference backend_ unchecked, so it must not be left null.
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
  preparation_.reset();  // the clip in hand is finished, no other is started
  for (AudioSource* source : sources_) {
    // Voices go while the backend still exists. Detach then clears the source's pointer, so its
    // own destructor does not reach back here.
    if (source->voice_) backend_->DestroyVoice(source->voice_);
    source->Detach();
  }
}

AudioBackendKind AudioSystem::ChooseFor(bool headless) {
  return headless ? AudioBackendKind::Null : AudioBackendKind::OpenAL;
}

void AudioSystem::Prepare(const std::vector<std::shared_ptr<AudioClip>>& clips, bool urgent) {
  if (!backend_->audible()) {
    // Each clip once (a silent run asks again at every play).
    for (const std::shared_ptr<AudioClip>& clip : clips) {
      if (!clip || clip->ready()) continue;
      const bool known = std::any_of(wanted_.begin(), wanted_.end(), [&clip](const std::weak_ptr<AudioClip>& w) {
        // Neither pointer ordering before the other means both share one owner. This works without
        // locking, even for entries whose clip is gone.
        return !w.owner_before(clip) && !clip.owner_before(w);
      });
      if (!known) wanted_.push_back(clip);
    }
    return;
  }
  if (!preparation_) preparation_ = std::make_unique<BackgroundWork>(BackgroundWork::WorkersBesideTheGame(2));
  // Urgent clips go to the front in their own order.
  for (auto it = clips.rbegin(); urgent && it != clips.rend(); ++it) {
    // The job holds its own shared_ptr, so the clip outlives its callers. A clip queued twice is
    // still made once, by its once flag.
    if (*it && !(*it)->ready()) preparation_->Add([clip = *it] { clip->samples(); }, true);
  }
  for (const std::shared_ptr<AudioClip>& clip : clips) {
    if (!urgent && clip && !clip->ready()) preparation_->Add([clip] { clip->samples(); });
  }
}

void AudioSystem::FinishPreparing() {
  if (preparation_) preparation_->Finish();
}

void AudioSystem::TakeBackendOf(AudioSystem& opened) {
  if (&opened == this) return;
  // Voice ids belong to the backend that gave them, so they are returned before the swap and new
  // ones taken after it.
  for (AudioSource* source : sources_) source->LeaveBackend();
  std::swap(backend_, opened.backend_);
  std::swap(kind_, opened.kind_);
  for (AudioSource* source : sources_) source->Resound();
  if (!backend_->audible()) return;
  std::vector<std::shared_ptr<AudioClip>> wanted;
  // The list is emptied as it is read, and clips nobody holds any more are skipped.
  for (const std::weak_ptr<AudioClip>& clip : std::exchange(wanted_, {})) {
    if (auto alive = clip.lock()) wanted.push_back(std::move(alive));
  }
  Prepare(wanted);
}

void AudioSystem::Draw() {
  const double dt = Time::unscaledDeltaTime();
  // Advance neither registers nor unregisters a source, so the list stays unchanged during the
  // loop.
  for (AudioSource* source : sources_) source->Advance(dt);
  backend_->Update();
}

void AudioSystem::Register(AudioSource& source) {
  // A second entry would advance the source twice a frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace mt
