#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "platform/store/TempDir.h"
#include "shell/EventManager.h"
#include "sound/SoundManager.h"

namespace mergetide::testing {

/// A clip of silence that lasts exactly `seconds` (8000 frames a second).
inline std::shared_ptr<mt::AudioClip> SilentClip(const std::string& name, double seconds) {
  auto frames = static_cast<std::size_t>(std::lround(seconds * 8000));
  return mt::AudioClip::Create(name, 1, 8000, std::vector<float>(frames));
}

/// What a sound test scene holds.
struct SoundSceneSetup {
  /// Number of effect channels.
  int effectChannels = 4;
  /// Lengths of the music clips: 0 the title track, 1 to 5 the in-game tracks.
  std::vector<double> musicSeconds = {2.0, 10.0, 10.0, 10.0, 10.0, 10.0};
  /// Lengths of the nine effect clips.
  std::vector<double> effectSeconds = std::vector<double>(9, 0.1);
  /// Volume the scene gives every effect channel.
  float effectChannelVolume = 0.9f;
  /// Adds an event hub object before the sound manager.
  bool withHub = false;
};

/// What one effect channel looked like at a moment.
struct ChannelState {
  const mt::AudioClip* clip = nullptr;
  bool playing = false;
  double time = 0;
  float pitch = 1;
  bool operator==(const ChannelState&) const = default;
};

/// An application on a fresh data dir with a small scene of a sound manager (and
/// optionally an event hub) made of short silent clips of known lengths.
class SoundFixture : public ::testing::Test {
 protected:
  void TearDown() override { app.reset(); }

  /// Makes the application on this test's data dir.
  void StartApp(std::uint64_t seed = 7) {
    mt::ApplicationConfig config;
    config.seed = seed;
    config.dataDir = dir.path();
    app.emplace(config);
    mt::Log::Clear();
  }

  /// Registers and loads a scene of that name holding the sound manager; runs until it is active.
  void LoadSoundScene(const SoundSceneSetup& setup = {}, const std::string& name = "Test") {
    music.clear();
    effects.clear();
    for (std::size_t i = 0; i < setup.musicSeconds.size(); ++i) {
      music.push_back(SilentClip("music " + std::to_string(i), setup.musicSeconds[i]));
    }
    for (std::size_t i = 0; i < setup.effectSeconds.size(); ++i) {
      effects.push_back(SilentClip("sfx " + std::to_string(i), setup.effectSeconds[i]));
    }
    app->scenes().Register(name, [this, setup](mt::Scene& scene) {
      if (setup.withHub) hub = scene.CreateObject("EventManager")->AddComponent<EventManager>();
      mt::GameObject* object = scene.CreateObject("SoundManager");
      sound = object->AddComponent<SoundManager>();
      sound->bgmPlayer = object->CreateChild("BgmPlayer")->AddComponent<mt::AudioSource>();
      for (int i = 0; i < setup.effectChannels; ++i) {
        auto* channel = object->CreateChild("SfxPlayer " + std::to_string(i))->AddComponent<mt::AudioSource>();
        channel->SetVolume(setup.effectChannelVolume);
        sound->sfxPlayer.push_back(channel);
      }
      sound->bgmClip = music;
      sound->sfxClip = effects;
    });
    app->scenes().LoadScene(name);
    app->RunFrames(app->scenes().loadFrames + 1);
    ASSERT_EQ(app->scenes().activeScene()->name(), name);
  }

  /// Every effect channel as it is now.
  std::vector<ChannelState> Channels() const {
    std::vector<ChannelState> states;
    for (mt::AudioSource* channel : sound->sfxPlayer) {
      states.push_back({channel->clip().get(), channel->isPlaying(), channel->time(), channel->pitch()});
    }
    return states;
  }

  /// Plays an effect and returns the channel it started: -1 when none changed, -2 when several did.
  int PlayEffect(Sfx effect) {
    std::vector<ChannelState> before = Channels();
    sound->SfxPlay(effect);
    return ChangedChannel(before, Channels());
  }

  /// The one channel that differs between two looks, -1 for none, -2 for several.
  static int ChangedChannel(const std::vector<ChannelState>& before, const std::vector<ChannelState>& after) {
    int changed = -1;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      if (changed != -1) return -2;
      changed = static_cast<int>(i);
    }
    return changed;
  }

  /// The index of the effect clip a channel holds, or -1.
  int EffectIndexOn(int channel) const {
    const mt::AudioClip* clip = sound->sfxPlayer[static_cast<std::size_t>(channel)]->clip().get();
    for (std::size_t i = 0; i < effects.size(); ++i) {
      if (effects[i].get() == clip) return static_cast<int>(i);
    }
    return -1;
  }

  /// The index of the music clip on the music channel, or -1.
  int MusicIndexPlaying() const {
    const mt::AudioClip* clip = sound->bgmPlayer->clip().get();
    for (std::size_t i = 0; i < music.size(); ++i) {
      if (music[i].get() == clip) return static_cast<int>(i);
    }
    return -1;
  }

  mt::testing::TempDir dir;  // outlives the application, which writes its stores on the way out
  std::optional<mt::Application> app;
  std::vector<std::shared_ptr<mt::AudioClip>> music;
  std::vector<std::shared_ptr<mt::AudioClip>> effects;
  SoundManager* sound = nullptr;
  EventManager* hub = nullptr;
};

}  // namespace mergetide::testing
