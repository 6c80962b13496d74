/*
 * Builds the objects that carry the game's app-wide managers and fills in their fields directly.
 * AddTo makes the event, system and canvas managers, then the sound manager with its players and
 * clips, and ends with AddLoadingCover, which makes the transition canvas and hands its parts to
 * LoadingSceneManager. The fields hold plain pointers to children of the manager's own object, so
 * the parts and the manager that uses them sit in one tree.
 */
#include "scenes/AppSingletons.h"

#include <string>

#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "scenes/PieceLooks.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/CoverArt.h"
#include "shell/EventManager.h"
#include "shell/LoadingSceneManager.h"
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
  // Every player gets a child object of its own, which keeps the sources apart while they all stay
  // under the SoundManager object.
  sound->bgmPlayer = soundObject->CreateChild("BgmPlayer")->AddComponent<mt::AudioSource>();
  for (int i = 0; i < kEffectChannels; ++i) {
    // The list index matches the number in the name: four channels give SfxPlayer 0 to SfxPlayer
    // 3.
    sound->sfxPlayer.push_back(soundObject->CreateChild("SfxPlayer " + std::to_string(i))->AddComponent<mt::AudioSource>());
  }
  sound->bgmClip = SoundLibrary::Music();
  sound->sfxClip = SoundLibrary::Effects();
  // Made on workers ahead of their first play where a device sounds; never in a silent run.
  if (auto* audio = mt::Application::Current().Find<mt::AudioSystem>()) audio->Prepare(SoundLibrary::InOrderOfNeed());

  AddLoadingCover(scene);
}

void AppSingletons::AddLoadingCover(mt::Scene& scene) {
  // Its own canvas above every scene's UI: two cover halves, then the loading display.
  mt::GameObject* canvas = UiBuilder::Canvas(scene, "LoadingCanvas", 100);
  auto* loading = canvas->AddComponent<LoadingSceneManager>();
  // Both halves start with zero size, pinned to opposite corners: this one top left, the other
  // bottom right. They cover nothing until they are given a size.
  mt::RectTransform& top = UiBuilder::Rect(canvas, "SqureTop", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
  UiBuilder::AddImage(top, mt::Color::White(), false)->SetSprite(CoverArt::TopHalf());
  mt::RectTransform& bottom = UiBuilder::Rect(canvas, "SqureBottom", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0});
  UiBuilder::AddImage(bottom, mt::Color::White(), false)->SetSprite(CoverArt::BottomHalf());
  loading->squreTop = &top.gameObject();
  loading->squreBottom = &bottom.gameObject();

  mt::RectTransform& ui = UiBuilder::Fill(canvas, "LoadingUI", false);
  const mt::Vec2 middle{0.5f, 0.5f};
  mt::RectTransform& fruit = UiBuilder::Rect(&ui.gameObject(), "LoadingFruit", middle, middle, middle, {0, 80}, {128, 128});
  UiBuilder::AddImage(fruit, mt::Color::White(), false);
  // The fruit and the text start at zero scale, so activating LoadingUI is not enough to show
  // them; their scale must be raised too.
  fruit.localScale = mt::Vec3::Zero();
  mt::RectTransform& text = UiBuilder::Rect(&ui.gameObject(), "LoadingText", middle, middle, middle, {0, -80}, {400, 90});
  loading->lodaingText = UiBuilder::AddText(text, "0%", 56, mt::Color::White());
  text.localScale = mt::Vec3::Zero();
  loading->loadingUI = &ui.gameObject();
  loading->fruit = &fruit;
  // The bound is inclusive: levels 0 to 5 give six sprites, each at the index equal to its level.
  for (int level = 0; level <= 5; ++level) loading->fruitImgList.push_back(PieceLooks::SpriteOf(level));
}

}  // namespace mergetide
