#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/Camera.h"
#include "scenes/MainScene.h"
#include "shell/EventManager.h"
#include "shell/GameStartButton.h"

namespace mergetide {
namespace {

constexpr int kDragFrames = 40;          // long enough for the piece to close in on the aim
constexpr int kStartDelayFrames = 30;
constexpr int kRetryDelayFrames = 180;   // a look at the end panel before going on
constexpr int kRetouchFrames = 360;      // a refused start is tried again after its toast
constexpr float kAimY = MainScene::waterTop - 2.0f;  // world height of the held pointer
constexpr float kAimStep = 1.0f / 128;   // aims lie on a grid of world x, coarser than the camera's

}  // namespace

mt::Vec2 AutoplayBot::ScreenPointFor(float worldX, float worldY) {
  mt::Camera* camera = mt::Camera::main();
  if (!camera) return {};
  // The camera reads screen points back on a world grid far finer than a pixel, so an aim
  // on the bot's coarser grid comes back exactly, whatever the screen's size.
  return camera->WorldToScreenPoint({worldX, worldY, 0});
}

void AutoplayBot::Update() {
  mt::Application& app = mt::Application::Current();
  mt::ScriptedInput* input = app.Get<mt::Input>().scriptedSource();
  if (!input) return;

  // Carry out the plan one frame at a time.
  if (!plan_.empty()) {
    input->SetPointer(plan_.front().position, plan_.front().held);
    plan_.pop_front();
    return;
  }
  input->SetPointerHeld(false);

  // Nothing to do behind the transition cover.
  if (EventManager::isChangingScene) {
    idleFrames_ = 0;
    return;
  }
  if (!manager_ && managerSearched_ != app.lifecycle().hierarchyVersion()) {
    managerSearched_ = app.lifecycle().hierarchyVersion();
    auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
    manager_ = managers.empty() ? nullptr : managers.front();
  }
  if (manager_) {
    PlayMain(*manager_);
  } else {
    PlayTitle();
  }
}

void AutoplayBot::PlayTitle() {
  // The start area is on once the buttons are open; its check must have ended.
  const std::uint64_t hierarchy = mt::Application::Current().lifecycle().hierarchyVersion();
  if (startSearched_ != hierarchy) {
    startSearched_ = hierarchy;
    auto starts = mt::GameObject::FindObjectsOfType<GameStartButton>();
    startFound_ = starts.empty() ? nullptr : starts.front();
  }
  GameStartButton* start = startFound_.get();
  if (!start || start->versionState == VersionState::Wating) {
    idleFrames_ = 0;
    return;
  }
  if (start_.get() != start) {  // a new visit to the title
    start_ = start;
    touchesHere_ = 0;
  }
  if (++idleFrames_ < (touchesHere_ > 0 ? kRetouchFrames : kStartDelayFrames)) return;
  if (PlanClick("StartBox")) {
    ++touchesHere_;
    ++titleTouches_;
  }
}

void AutoplayBot::PlayMain(GameManager& manager) {
  if (++idleFrames_ < kStartDelayFrames) return;
  if (manager.startGroup && manager.startGroup->activeInHierarchy()) {
    PlanClick("StartButton");
  } else if (manager.endGroup && manager.endGroup->activeInHierarchy()) {
    // A look at the scores, then back to the title or another game, in turn.
    if (++endPanelFrames_ < kRetryDelayFrames) return;
    endPanelFrames_ = 0;
    const bool toTitle = titleNext_;
    titleNext_ = !titleNext_;
    if (toTitle && PlanClick("ReturnTitleBtn")) return;
    PlanClick("TryAginBtn");
  } else if (manager.lastDongle && !manager.isGameOver) {
    PlanDrop(manager);
  }
}

bool AutoplayBot::PlanClick(const char* objectName) {
  mt::GameObject* target = mt::GameObject::Find(objectName);
  mt::RectTransform* rect = mt::RectTransform::Of(target);
  if (!rect) return false;
  auto corners = rect->GetWorldCorners();
  mt::Vec2 center{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  plan_.push_back({center, true});
  plan_.push_back({center, false});
  idleFrames_ = 0;
  return true;
}

void AutoplayBot::PlanDrop(GameManager& manager) {
  if (!mt::Camera::main()) return;
  const mt::Vec2 screen = ScreenPointFor(ChooseX(manager), kAimY);
  for (int i = 0; i < kDragFrames; ++i) plan_.push_back({screen, true});
  plan_.push_back({screen, false});
  ++drops_;
  idleFrames_ = 0;
}

float AutoplayBot::ChooseX(GameManager& manager) {
  const int level = manager.lastDongle->level;
  const float reach = MainScene::containerHalfWidth - 0.6f;
  float x = (dice_.Roll() * 2 - 1) * reach;
  // Mostly aim at the highest resting piece of the same level; sometimes anywhere.
  if (dice_.Roll() < 0.45f) {
    Dongle* best = nullptr;
    for (Dongle* piece : manager.donglePool) {
      if (piece == manager.lastDongle || !piece->gameObject().activeInHierarchy() || piece->isMerge) continue;
      if (piece->level != level || !piece->rigid || !piece->rigid->simulated()) continue;
      if (!best || piece->transform().position().y > best->transform().position().y) best = piece;
    }
    if (best) x = std::clamp(best->transform().position().x + (dice_.Roll() - 0.5f) * 0.3f, -reach, reach);
  }
  return std::round(x / kAimStep) * kAimStep;
}

}  // namespace mergetide
