/*
 * Watches for the end panel and, once it is up, compares the session's score with the best that
 * Start read from the store. A higher score shows the group and starts a clock, age_, from which
 * Animate works out the pose of the ribbon and sparks afresh each frame.
 */
#include "play/NewBestCelebration.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Mathf.h"
#include "core/Time.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/GameManager.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide {

void NewBestCelebration::Start() {
  previousBest_ = mt::Application::Current().Get<mt::SecurePreferenceStore>().GetInt("MaxScore", 0);
  if (group) group->SetActive(false);
}

void NewBestCelebration::Update() {
  if (!decided_ && endPanel && endPanel->activeInHierarchy() && manager) {
    // Set whatever the outcome, so the comparison happens once; a score that only equals the old
    // best shows nothing.
    decided_ = true;
    if (static_cast<int>(manager->score) > previousBest_) Celebrate();
  }
  if (celebrating_) {
    age_ += mt::Time::deltaTime();
    Animate();
  }
}

void NewBestCelebration::Celebrate() {
  celebrating_ = true;
  age_ = 0;
  if (group) group->SetActive(true);
  if (previousText) {
    previousText->SetText(std::to_string(previousBest_) + "  \u2192  " + std::to_string(static_cast<int>(manager->score)));
  }
  Animate();
}

void NewBestCelebration::Animate() {
  // The ribbon pops in, then breathes gently.
  if (ribbon) {
    const float in = std::min(age_ / 0.25f, 1.0f);
    // Starts at half size, overshoots and settles at 1: in = 0.75 gives 0.5 + 0.375 + 0.177, about
    // 1.05. The breathing below starts from sin 0, so the size doesn't jump at 0.25 s.
    const float pop = 0.5f + 0.5f * in + 0.25f * mt::Mathf::Sin(in * std::numbers::pi_v<float>);
    const float breathe = age_ > 0.25f ? 1 + 0.035f * mt::Mathf::Sin((age_ - 0.25f) * 4.0f) : 1;
    ribbon->localScale = {pop * breathe, pop * breathe, 1};
  }
  // The sparks fly out, slowing and fading, each a little apart.
  const std::size_t n = sparks.size();
  for (std::size_t i = 0; i < n; ++i) {
    mt::RectTransform* spark = sparks[i];
    if (!spark) continue;
    const float t = age_ / burstSeconds;
    const bool flying = t < 1;
    if (spark->gameObject().activeSelf() != flying) spark->gameObject().SetActive(flying);
    if (!flying) continue;
    // A fan over the ribbon, from a little below one side to a little below the other,
    // so the sparks never cross the score lines.
    const float angle = std::numbers::pi_v<float> * (-0.08f + 1.16f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
    const float reach = sparkReach * (i % 2 == 0 ? 1.0f : 0.7f);
    // Fast at first, then slowing: at t = 0.5 a spark has covered 0.75 of its reach. The 0.55 on
    // the next line flattens the fan.
    const float out = reach * (1 - (1 - t) * (1 - t));
    spark->SetAnchoredPosition({mt::Mathf::Cos(angle) * out, mt::Mathf::Sin(angle) * out * 0.55f});
    const float size = (1 - t) * (i % 3 == 0 ? 1.2f : 0.85f);
    spark->localScale = {size, size, 1};
    if (auto* image = spark->gameObject().GetComponent<mt::Image>()) {
      mt::Color c = image->color();
      c.a = 1 - t * t;
      image->SetColor(c);
    }
  }
}

}  // namespace mergetide
