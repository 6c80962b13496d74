#include "ui/MotionGraphicController.h"

#include <cmath>
#include <numbers>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Mathf.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/Language.h"
#include "localization/TextKey.h"
#include "services/LocalizedTextStore.h"
#include "shell/EventManager.h"
#include "shell/SandToast.h"
#include "tween/Tweens.h"

namespace mergetide {
namespace {

constexpr float kLogoFloat = 8.0f;      // canvas units up and down once settled
constexpr double kLogoFloatPeriod = 3.2;
constexpr float kBoxBreath = 0.035f;    // of the box's size
constexpr double kBoxBreathPeriod = 1.6;

// The touch-to-start label's size in each language: scripts with wide glyphs and the longer
// phrases get a smaller size, so that every language fits the box on one line.
int StartTextSize(Language language) {
  switch (language) {
    case Language::Korean: return 50;
    case Language::Japanese: return 54;
    case Language::Chinese: return 60;
    case Language::Russian: return 50;
    case Language::French: return 54;
    case Language::German: return 58;
    case Language::Spanish: return 58;
    case Language::English: return 64;
  }
  return 56;
}

}  // namespace

void MotionGraphicController::Start() {
  if (EventManager* hub = EventManager::instance) {
    closeListener_ = hub->optionClose.AddListener([this] { RefreshTitle(); });
    listening_ = true;
  }
  RefreshTitle();
  StartRoutine(Intro());
}

void MotionGraphicController::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (EventManager* hub = EventManager::instance) hub->optionClose.RemoveListener(closeListener_);
}

mt::Routine MotionGraphicController::Intro() {
  // Out of sight until the cover opens.
  if (logo) {
    logoRest_ = logo->anchoredPosition();
    logo->SetAnchoredPosition(logoRest_ + mt::Vec2{0, dropHeight});
  }
  if (startBox) startBox->localScale = mt::Vec3::Zero();
  co_await mt::Seconds(coverDelay);

  // The cover opens as the logo falls in and bounces to rest.
  if (EventManager* hub = EventManager::instance) hub->LoadingSqureControl(true);
  if (logo) mt::Tweens::AnchoredPosition(*logo, logoRest_, dropSeconds).SetEase(mt::Ease::OutBounce);
  co_await mt::Seconds(dropSeconds * 0.85f);

  // The start box pops in under it.
  if (startBox) mt::Tweens::Scale(*startBox, mt::Vec3::One(), boxSeconds).SetEase(mt::Ease::OutBack);
  co_await mt::Seconds(boxSeconds + dropSeconds * 0.15f);

  ready_ = true;
  settledAt_ = mt::Time::time();
  mt::Trace::Event("title_ready");
  if (EventManager* hub = EventManager::instance) hub->InvokeGameTitleReady();
}

void MotionGraphicController::Update() {
  if (!ready_) return;
  // Once in place the logo floats on a slow swell and the box breathes.
  const double t = mt::Time::time() - settledAt_;
  constexpr double tau = 2 * std::numbers::pi;
  if (logo) {
    logo->SetAnchoredPosition(logoRest_ + mt::Vec2{0, kLogoFloat * static_cast<float>(mt::Mathf::Sin(tau * t / kLogoFloatPeriod))});
  }
  if (startBox) {
    const float breath = 1 + kBoxBreath * static_cast<float>(mt::Mathf::Sin(tau * t / kBoxBreathPeriod));
    startBox->localScale = {breath, breath, 1};
  }
}

void MotionGraphicController::RefreshTitle() {
  mt::LocalizedTextStore& texts = mt::Application::Current().Get<mt::LocalizedTextStore>();
  const auto language = static_cast<Language>(texts.GetCurrentLanguage());
  if (startTouchText) {
    startTouchText->SetText(texts.GetText(TextKeyName(TextKey::StartTouchText)));
    startTouchText->SetFontSize(StartTextSize(language));
  }
  if (sandToast) {
    sandToast->noInternet = texts.GetText(TextKeyName(TextKey::NoInternetText));
    sandToast->lowerVersion = texts.GetText(TextKeyName(TextKey::LowerVersionText));
  }
}

}  // namespace mergetide
