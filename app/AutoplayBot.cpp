#include "app/AutoplayBot.h"

#include <algorithm>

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

namespace mergetide {
namespace {

constexpr int kDragFrames = 40;    // long enough for the piece to close in on the aim
constexpr int kStartDelayFrames = 30;
constexpr int kRetryDelayFrames = 180;  // a look at the end panel before playing again
constexpr float kAimHeight = 0.40f;  // of the screen, well below the top bar

}  // namespace

float AutoplayBot::Roll() {
  // xorshift64*: the bot's own dice.
  dice_ ^= dice_ >> 12;
  dice_ ^= dice_ << 25;
  dice_ ^= dice_ >> 27;
  return static_cast<float>((dice_ * 2685821657736338717ULL) >> 40) / static_cast<float>(1 << 24);
}

void AutoplayBot::Update() {
  mt::Application& app = mt::Application::Current();
  mt::ScriptedInput* input = dynamic_cast<mt::ScriptedInput*>(&app.Get<mt::Input>().source());
  if (!input) return;

  // Carry out the plan one frame at a time.
  if (!plan_.empty()) {
    input->SetPointer(plan_.front().position, plan_.front().held);
    plan_.pop_front();
    return;
  }
  input->SetPointerHeld(false);

  // Nothing to do behind the transition cover.
  if (EventManager::isChangingScene) return;
  if (!manager_) {
    auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
    manager_ = managers.empty() ? nullptr : managers.front();
    if (!manager_) return;
    idleFrames_ = 0;
  }
  GameManager& manager = *manager_;
  if (++idleFrames_ < kStartDelayFrames) return;

  if (manager.startGroup && manager.startGroup->activeInHierarchy()) {
    PlanClick("StartButton");
  } else if (manager.endGroup && manager.endGroup->activeInHierarchy()) {
    // A look at the scores, then another game.
    if (++endPanelFrames_ >= kRetryDelayFrames) {
      endPanelFrames_ = 0;
      PlanClick("TryAginBtn");
    }
  } else if (manager.lastDongle && !manager.isGameOver) {
    PlanDrop(manager);
  }
}

void AutoplayBot::PlanClick(const char* objectName) {
  mt::GameObject* target = mt::GameObject::Find(objectName);
  mt::RectTransform* rect = mt::RectTransform::Of(target);
  if (!rect) return;
  auto corners = rect->GetWorldCorners();
  mt::Vec2 center{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  plan_.push_back({center, true});
  plan_.push_back({center, false});
  idleFrames_ = 0;
}

void AutoplayBot::PlanDrop(GameManager& manager) {
  mt::Camera* camera = mt::Camera::main();
  if (!camera) return;
  float x = ChooseX(manager);
  mt::Vec2 screen = camera->WorldToScreenPoint({x, 0, 0});
  screen.y = camera->screenSize().y * kAimHeight;
  for (int i = 0; i < kDragFrames; ++i) plan_.push_back({screen, true});
  plan_.push_back({screen, false});
  ++drops_;
  idleFrames_ = 0;
}

float AutoplayBot::ChooseX(GameManager& manager) {
  const int level = manager.lastDongle->level;
  const float reach = MainScene::containerHalfWidth - 0.6f;
  // Mostly aim at the highest resting piece of the same level; sometimes anywhere.
  if (Roll() < 0.45f) {
    Dongle* best = nullptr;
    for (Dongle* piece : manager.donglePool) {
      if (piece == manager.lastDongle || !piece->gameObject().activeInHierarchy() || piece->isMerge) continue;
      if (piece->level != level || !piece->rigid || !piece->rigid->simulated()) continue;
      if (!best || piece->transform().position().y > best->transform().position().y) best = piece;
    }
    if (best) return std::clamp(best->transform().position().x + (Roll() - 0.5f) * 0.3f, -reach, reach);
  }
  return (Roll() * 2 - 1) * reach;
}

}  // namespace mergetide
