/*
 * Loops a hand animation until the first drop, which it detects by polling the controller's
 * lastDongle. Start reads the stored flag, and once that is set Update returns at once. Animate
 * derives the whole pose from clock_, which restarts whenever the hand appears or disappears.
 */
#include "play/FirstGameHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "play/GameManager.h"
#include "render/SpriteRenderer.h"
#include "store/PreferenceStore.h"

namespace mergetide {
namespace {

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void FirstGameHint::Start() {
  done_ = mt::Application::Current().Get<mt::PreferenceStore>().GetInt(shownKey, 0) == 1;
  if (hand) hand->SetEnabled(false);
}

void FirstGameHint::Update() {
  if (done_ || !manager) return;
  Dongle* now = manager->lastDongle;
  // A piece held last frame and gone now means a drop. Game over also clears lastDongle, so that
  // case must not count.
  if (handed_ && !now && !manager->isGameOver) {
    Finish();
    return;
  }
  handed_ = now;
  const bool show = now != nullptr && !manager->isGameOver;
  if (show != showing_) {
    showing_ = show;
    clock_ = 0;
    if (hand) hand->SetEnabled(show);
  }
  if (showing_) {
    clock_ += mt::Time::deltaTime();
    Animate();
  }
}

void FirstGameHint::Animate() {
  if (!hand) return;
  // Comes in pressed at the left, drags to the right, lets go and lifts away, fades.
  const float t = std::fmod(clock_, cycleSeconds);
  // The drag runs from 0.35 s to 1.45 s: with swing 1.6, x is -1.6 at the start, 0 at 0.9 s and
  // 1.6 at the end.
  const float drag = Smooth((t - 0.35f) / 1.1f);
  const float x = -swing + 2 * swing * drag;
  const bool released = t > 1.55f;
  const float lift = released ? 0.5f * Smooth((t - 1.55f) / 0.45f) : 0;
  const float press = t < 0.35f ? 1 - 0.15f * Smooth(t / 0.3f) : released ? 1.0f : 0.85f;
  float alpha = 1;
  if (t < 0.2f) alpha = t / 0.2f;
  if (t > 1.9f) alpha = std::max(0.0f, 1 - (t - 1.9f) / 0.4f);
  hand->transform().SetPosition({x, fingerY + lift, 0});
  hand->transform().localScale = {press, press, 1};
  hand->color = mt::Color{1, 1, 1, 0.92f * alpha};
}

void FirstGameHint::Finish() {
  done_ = true;
  showing_ = false;
  if (hand) hand->SetEnabled(false);
  mt::Application::Current().Get<mt::PreferenceStore>().SetInt(shownKey, 1);
}

}  // namespace mergetide
