#include "play/MergeFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/GameObject.h"
#include "core/Mathf.h"
#include "core/Time.h"
#include "gui/Canvas.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"

namespace mergetide {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// How far a pop rises over its life, in world units.
constexpr float kPopRise = 1.5f;
// The squash waits for the new level's look, which comes 0.05 s after the merge.
constexpr float kSquashDelay = 0.05f;
// How deep the survivor squashes at first (a fraction of its size).
constexpr float kSquashDepth = 0.16f;
// How long the chain counter stays after the last merge of the chain.
constexpr float kChainShown = 1.4f;

// A pop-in: a little overshoot over the first 0.16 s, then 1.
float PopScale(float age) {
  if (age >= 0.16f) return 1;
  const float t = std::max(0.0f, age) / 0.16f;
  return 0.6f + 0.4f * t + 0.3f * mt::Mathf::Sin(t * std::numbers::pi_v<float>);
}

// The screen point of a world point, in canvas units of `scale` screen pixels each.
mt::Vec2 CanvasPointOf(const mt::Camera* camera, mt::Vec3 world, float scale) {
  if (!camera) return {};
  mt::Vec2 screen = camera->WorldToScreenPoint(world);
  return {screen.x / scale, screen.y / scale};
}

void SetAlpha(mt::Text* text, float alpha) {
  if (!text) return;
  mt::Color color = text->color();
  if (color.a != alpha) {
    color.a = alpha;
    text->SetColor(color);
  }
}

void Show(const MergeFeedback::PopLabel& pop, bool shown) {
  if (pop.rect && pop.rect->gameObject().activeSelf() != shown) pop.rect->gameObject().SetActive(shown);
}

}  // namespace

void MergeFeedback::OnEnable() {
  live_.assign(pops.size(), LivePop{});
  subscribed_ = manager;
  if (manager) mergedListener_ = manager->merged.AddListener([this](Dongle& survivor) { OnMerged(survivor); });
}

void MergeFeedback::OnDisable() {
  // The scene may be going down with the controller already gone.
  if (GameManager* owner = subscribed_.get(); owner && mergedListener_.valid()) owner->merged.RemoveListener(mergedListener_);
  mergedListener_ = {};
  if (mt::Camera* camera = mt::Camera::main()) camera->drawOffset = {};
  for (Squash& squash : squashes_) {
    if (Dongle* piece = squash.piece.get(); piece && piece->spriteRenderer) piece->spriteRenderer->drawScale = {1, 1};
  }
  squashes_.clear();
}

void MergeFeedback::OnMerged(Dongle& survivor) {
  ++merges_;
  const int level = survivor.level;
  const int made = level == Dongle::kSpecialLevel ? level : level + 1;
  const mt::Vec3 at = survivor.transform().position();

  // The absorbed piece's points, shown now at the meeting point (they count when it has slid in).
  const float top = survivor.transform().localScale.x / 2;
  if (level != Dongle::kSpecialLevel) ShowPop(1 << level, at + mt::Vec3{0, top, 0}, level);

  // Chain: each merge within a second of the one before counts on.
  chainCount_ = sinceMerge_ <= chainWindow && chainCount_ > 0 ? chainCount_ + 1 : 1;
  sinceMerge_ = 0;
  if (chainCount_ >= 2) {
    chainAge_ = 0;
    if (chain.label) chain.label->SetText(chainWord + " \u00d7" + std::to_string(chainCount_));
    if (chain.shadow) chain.shadow->SetText(chainWord + " \u00d7" + std::to_string(chainCount_));
  }

  // The survivor squashes and stretches once its new look is on.
  auto same = [&](const Squash& s) { return s.piece.Is(&survivor); };
  if (auto it = std::find_if(squashes_.begin(), squashes_.end(), same); it != squashes_.end()) {
    it->age = -kSquashDelay;
  } else {
    squashes_.push_back({&survivor, -kSquashDelay});
  }

  // Big pieces: a bigger burst and a short shake of the picture.
  if (made != Dongle::kSpecialLevel && made >= bigLevel) {
    if (bigBurst && bigBurst->gameObject().activeInHierarchy()) {
      bigBurst->transform().SetPosition(at);
      const float s = survivor.transform().localScale.x;
      bigBurst->transform().localScale = {s, s, 1};
      bigBurst->PlaySeeded(merges_);
    }
    shakeAge_ = 0;
    shakeAmplitude_ = 0.07f + 0.035f * static_cast<float>(made - bigLevel);
  }
}

void MergeFeedback::ShowPop(int points, mt::Vec3 at, int level) {
  if (pops.empty()) return;
  const std::size_t slot = nextPop_;
  nextPop_ = (nextPop_ + 1) % pops.size();
  live_[slot] = {at, 0, true};
  const PopLabel& pop = pops[slot];
  std::string text = std::to_string(points);
  text.insert(text.begin(), '+');
  const int size = 64 + 6 * std::min(level, 9);
  for (mt::Text* t : {pop.shadow, pop.label}) {
    if (!t) continue;
    t->SetText(text);
    t->SetFontSize(size);
  }
  Show(pop, true);
}

mt::Vec2 MergeFeedback::shakeOffset() const {
  if (shakeAge_ >= shakeSeconds) return {};
  const float fade = 1 - shakeAge_ / shakeSeconds;
  const float a = shakeAmplitude_ * fade * fade;
  return {a * mt::Mathf::Sin(shakeAge_ * 83.0f), a * 0.7f * mt::Mathf::Cos(shakeAge_ * 61.0f)};
}

void MergeFeedback::Update() {
  const float dt = mt::Time::deltaTime();
  sinceMerge_ += dt;
  chainAge_ += dt;
  for (LivePop& pop : live_) {
    if (pop.live) pop.age += dt;
  }
  // The camera is looked up again only when it went away: finding it walks the scene.
  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = mt::Camera::main();
  mt::Camera* camera = camera_.get();
  const mt::Text* any = chain.label ? chain.label : nullptr;
  const mt::Canvas* canvas = any ? any->canvas() : nullptr;
  scale_ = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  PlacePops(camera);
  PlaceChain(camera);
  StepSquashes(dt);
  StepShake(camera, dt);
}

void MergeFeedback::PlacePops(const mt::Camera* camera) {
  for (std::size_t i = 0; i < live_.size(); ++i) {
    LivePop& pop = live_[i];
    const PopLabel& label = pops[i];
    if (!pop.live) continue;
    if (pop.age >= popSeconds || !label.rect || !label.label) {
      pop.live = false;
      Show(label, false);
      continue;
    }
    // Rises fast then slows; fully there for half its life, then fades.
    const float t = pop.age / popSeconds;
    const float rise = kPopRise * (1 - (1 - t) * (1 - t));
    const mt::Vec2 at = CanvasPointOf(camera, pop.at + mt::Vec3{0, rise, 0}, scale_);
    label.rect->SetAnchoredPosition(at);
    const float scale = PopScale(pop.age);
    label.rect->localScale = {scale, scale, 1};
    const float alpha = t < 0.5f ? 1 : 1 - (t - 0.5f) / 0.5f;
    SetAlpha(label.label, alpha);
    SetAlpha(label.shadow, alpha * 0.8f);
  }
}

void MergeFeedback::PlaceChain(const mt::Camera* camera) {
  const bool shown = chainCount_ >= 2 && chainAge_ < kChainShown;
  Show(chain, shown);
  if (!shown || !chain.rect || !chain.label) return;
  chain.rect->SetAnchoredPosition(CanvasPointOf(camera, chainAnchor, scale_));
  const float scale = PopScale(chainAge_) * (1 + 0.04f * static_cast<float>(std::min(chainCount_, 6)));
  chain.rect->localScale = {scale, scale, 1};
  const float fadeFrom = kChainShown - 0.35f;
  const float alpha = chainAge_ < fadeFrom ? 1 : 1 - (chainAge_ - fadeFrom) / 0.35f;
  SetAlpha(chain.label, alpha);
  SetAlpha(chain.shadow, alpha * 0.8f);
}

void MergeFeedback::StepSquashes(float dt) {
  for (std::size_t i = 0; i < squashes_.size();) {
    Squash& squash = squashes_[i];
    Dongle* piece = squash.piece.get();
    squash.age += dt;
    mt::SpriteRenderer* sprite = piece ? piece->spriteRenderer : nullptr;
    if (!sprite || squash.age >= squashSeconds) {
      if (sprite) sprite->drawScale = {1, 1};
      squashes_.erase(squashes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Wide and low first, then tall and narrow, settling back.
    const float t = std::max(0.0f, squash.age) / squashSeconds;
    const float k = squash.age < 0 ? 0 : kSquashDepth * mt::Mathf::Cos(t * kTwoPi * 0.75f) * (1 - t);
    sprite->drawScale = {1 + k, 1 - k};
    ++i;
  }
}

void MergeFeedback::StepShake(mt::Camera* camera, float dt) {
  const bool shaking = shakeAge_ < shakeSeconds;
  shakeAge_ += dt;
  if (shaking && camera) camera->drawOffset = shakeOffset();
}

}  // namespace mergetide
