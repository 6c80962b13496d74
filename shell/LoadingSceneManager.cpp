#include "shell/LoadingSceneManager.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "shell/EventManager.h"
#include "shell/SystemManager.h"
#include "sound/SoundManager.h"
#include "tween/Tweens.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {

constexpr float kCoverSeconds = 0.6f;

}  // namespace

void LoadingSceneManager::Awake() { Claim(this); }

void LoadingSceneManager::Start() {
  if (EventManager* hub = EventManager::instance) {
    controlListener_ = hub->loadingSqureControl.AddListener([this](bool open) { OpenAndCloseSqure(open); });
    changeSceneListener_ = hub->changeScene.AddListener([this](const std::string& name) { ChangeScene(name); });
  }
  sceneLoadedListener_ =
      mt::Application::Current().scenes().sceneLoaded.AddListener([this](mt::Scene& scene) { OnSceneLoaded(scene); });
  squreTopRect = mt::RectTransform::Of(squreTop);
  squreBottomRect = mt::RectTransform::Of(squreBottom);
  StartRoutine(SizeCover());
}

void LoadingSceneManager::OnDestroy() {
  Detach();
  Release(this);
}

void LoadingSceneManager::Detach() {
  if (!mt::Application::HasCurrent()) return;
  mt::Application::Current().scenes().sceneLoaded.RemoveListener(sceneLoadedListener_);
  if (EventManager* hub = EventManager::instance) {
    hub->loadingSqureControl.RemoveListener(controlListener_);
    hub->changeScene.RemoveListener(changeSceneListener_);
  }
}

mt::Routine LoadingSceneManager::SizeCover() {
  // The app starts with the cover closed; the first scene opens it.
  while (!CanvasManager::instance || CanvasManager::instance->canvasHeight == 0) co_await mt::NextFrame{};
  const CanvasManager& canvas = *CanvasManager::instance;
  mt::Vec2 closed{canvas.canvasWidth, canvas.canvasHeight * 0.5f};
  if (squreTopRect) squreTopRect->SetSizeDelta(closed);
  if (squreBottomRect) squreBottomRect->SetSizeDelta(closed);
}

void LoadingSceneManager::OpenAndCloseSqure(bool open) {
  squreTransitionComplete = false;
  const CanvasManager* canvas = CanvasManager::instance;
  float width = canvas ? canvas->canvasWidth : 0;
  float height = canvas ? canvas->canvasHeight : 0;
  mt::Vec2 target{open ? 0.0f : width, height * 0.5f};
  // The cover runs on real time: a game paused while it opens must not be left under it.
  if (squreTopRect) {
    mt::Tweens::Size(*squreTopRect, target, kCoverSeconds).SetEase(mt::Ease::InOutExpo).SetIgnoreTimeScale();
  }
  auto complete = [] {
    if (EventManager* hub = EventManager::instance) hub->loadingSqureTransitionComplete.Invoke();
  };
  if (squreBottomRect) {
    mt::Tweens::Size(*squreBottomRect, target, kCoverSeconds)
        .SetEase(mt::Ease::InOutExpo)
        .SetIgnoreTimeScale()
        .OnComplete(complete);
  } else {
    complete();
  }
}

void LoadingSceneManager::SqureTransitionComplete() { squreTransitionComplete = true; }

void LoadingSceneManager::ChangeScene(const std::string& name) {
  targetScene = name;
  s = false;
  StartRoutine(LoadingSequence());
}

mt::Routine LoadingSceneManager::LoadingSequence() {
  // 1-2. The cover closes; wait for it.
  if (EventManager* hub = EventManager::instance) hub->LoadingSqureControl(s);
  while (!squreTransitionComplete) co_await mt::NextFrame{};

  // 3. The loading display, with a picture chosen from all but the last.
  if (loadingUI) loadingUI->SetActive(true);
  if (fruit && !fruitImgList.empty()) {
    int index = mt::Random::Range(0, static_cast<int>(fruitImgList.size()) - 1);
    if (auto* image = fruit->gameObject().GetComponent<mt::Image>()) {
      image->SetSprite(fruitImgList[static_cast<std::size_t>(index)]);
      image->SetNativeSize();
    }
    mt::Tweens::Scale(*fruit, mt::Vec3::One(), 0.8f).SetEase(mt::Ease::OutElastic);
  }
  if (lodaingText) {
    // Each load reads from 0, never what the one before it ended at.
    lodaingText->SetText("0%");
    lodaingText->transform().localScale = mt::Vec3::One();
  }

  // 4-5. The load, held back from activating.
  sceneLoadOperation = mt::Application::Current().scenes().LoadSceneAsync(targetScene);
  sceneLoadOperation->allowSceneActivation = false;
  _pastTime = 0;
  _percentage = 0;
  if (sceneLoadOperation->isDone()) co_return;
  co_await mt::NextFrame{};

  // 6. The readout eases to 90 % as the scene loads, then on to exactly 100 %.
  for (;;) {
    _pastTime += mt::Time::deltaTime();
    float t = std::clamp(_pastTime, 0.0f, 1.0f);
    if (_percentage >= 90) {
      _percentage = _percentage + (100 - _percentage) * t;
      if (_percentage == 100) StartRoutine(ActivationCheck());
    } else {
      _percentage = _percentage + (sceneLoadOperation->progress() * 100 - _percentage) * t;
      if (_percentage >= 90) _pastTime = 0;
    }
    if (lodaingText) lodaingText->SetText(std::to_string(static_cast<int>(std::lround(_percentage))) + "%");
    if (sceneLoadOperation->isDone()) co_return;
    co_await mt::NextFrame{};
  }
}

mt::Routine LoadingSceneManager::ActivationCheck() {
  co_await mt::NextFrame{};
  // The old music must have faded before the new scene shows.
  SoundManager* sound = SoundManager::instance;
  if ((!sound || sound->bgmFadeIsDone) && sceneLoadOperation) sceneLoadOperation->allowSceneActivation = true;
}

void LoadingSceneManager::OnSceneLoaded(mt::Scene& scene) {
  if (CanvasManager* canvas = CanvasManager::instance) canvas->SetCanvas();
  if (scene.name() == "Title") {
    if (SoundManager* sound = SoundManager::instance) sound->StartTitleBgm(true);
    if (SystemManager* system = SystemManager::instance) system->GameServicesLogin();
  }
  if (lodaingText) lodaingText->transform().localScale = mt::Vec3::Zero();
  auto open = [] {
    if (EventManager* hub = EventManager::instance) hub->LoadingSqureControl(true);
    EventManager::isChangingScene = false;
  };
  // Real time too: a game paused as its scene comes in (a quick tap on start, then pause) must
  // still see the change end, or every later change of scene would be refused.
  if (fruit) {
    mt::Tweens::Scale(*fruit, mt::Vec3::Zero(), kCoverSeconds)
        .SetEase(mt::Ease::InBack)
        .SetIgnoreTimeScale()
        .OnComplete(open);
  } else {
    open();
  }
}

}  // namespace mergetide
