#include "scenes/AppSingletons.h"

#include <string>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "shell/EventManager.h"
#include "shell/SystemManager.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundManager.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {
constexpr int kEffectChannels = 4;
}

void AppSingletons::AddTo(mt::Scene& scene) {
  scene.CreateObject("EventManager")->AddComponent<EventManager>();
  scene.CreateObject("SystemManager")->AddComponent<SystemManager>();
  scene.CreateObject("CanvasManager")->AddComponent<CanvasManager>();

  // Sound: one music channel and a few effect channels, with the clips made by code.
  mt::GameObject* soundObject = scene.CreateObject("SoundManager");
  auto* sound = soundObject->AddComponent<SoundManager>();
  sound->bgmPlayer = soundObject->CreateChild("BgmPlayer")->AddComponent<mt::AudioSource>();
  for (int i = 0; i < kEffectChannels; ++i) {
    sound->sfxPlayer.push_back(soundObject->CreateChild("SfxPlayer " + std::to_string(i))->AddComponent<mt::AudioSource>());
  }
  sound->bgmClip = SoundLibrary::Music();
  sound->sfxClip = SoundLibrary::Effects();
}

}  // namespace mergetide
