#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioBackendKind.h"
#include "core/Subsystem.h"

namespace mt {

class AudioClip;
class AudioSource;
class BackgroundWork;

/// The audio service: keeps the live AudioSources, advances their play positions once a
/// frame in Draw() by real (unscaled) frame time, so sound runs on while the game is
/// paused, and mirrors them to a backend. Made silent (null backend) by default;
/// the window build installs one made with AudioBackendKind::OpenAL.
class AudioSystem : public Subsystem {
 public:
  /// A silent audio system (null backend).
  AudioSystem();
  /// An audio system on the wanted backend. OpenAL opens `deviceName` (empty: the default
  /// device); when no device opens, a warning is logged and the null backend is used.
  explicit AudioSystem(AudioBackendKind wanted, const std::string& deviceName = "");
  /// An audio system on a given backend (tests pass recording backends); null means silent.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  /// Stops every voice; sources still alive forget this system and find the next one on Play.
  ~AudioSystem() override;

  /// The backend a run should ask for: headless runs are silent, windowed runs use OpenAL.
  static AudioBackendKind ChooseFor(bool headless);
  /// A window run's sound device, opened beside the game: on a worker on the desktop; in a
  /// browser once the page is first touched or a key pressed (browsers start sound only
  /// then). The future is ready when the device is (see TakeBackendOf).
  static std::future<std::unique_ptr<AudioSystem>> OpenDeviceAhead();

  /// The backend in use (Null after a fallback).
  AudioBackendKind backendKind() const { return kind_; }
  /// The backend's name ("null", "OpenAL").
  const char* backendName() const { return backend_->name(); }
  /// The backend itself.
  AudioBackend& backend() { return *backend_; }
  /// Number of enabled sources.
  std::size_t sourceCount() const { return sources_.size(); }

  /// Makes the samples of lazy clips ahead of their first play, on worker threads, the first
  /// given first; the game thread never waits for it. Nothing is made for a silent backend
  /// (what it was asked for is made once a device takes over: see TakeBackendOf).
  /// `urgent` puts them before the rest (a clip asked to play).
  void Prepare(const std::vector<std::shared_ptr<AudioClip>>& clips, bool urgent = false);
  /// Waits until every clip handed to Prepare is made (tests).
  void FinishPreparing();
  /// Takes over the backend of `opened` (a system whose device opened elsewhere, after this
  /// one's sources were made), which is left with this one's old backend: playing and
  /// paused sources go on from where they are on the new one, and the clips asked for while
  /// silent are made ahead, the playing ones' first.
  void TakeBackendOf(AudioSystem& opened);

  /// Advances every playing source by the frame's unscaled time.
  void Draw() override;

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  AudioBackendKind kind_ = AudioBackendKind::Null;
  std::vector<AudioSource*> sources_;
  std::unique_ptr<BackgroundWork> preparation_;  // made on the first Prepare for a device
  std::vector<std::weak_ptr<AudioClip>> wanted_;  // asked for while silent, in order
};

}  // namespace mt
