#include "ui/TitleButtonGroup.h"

#include <algorithm>
#include <utility>

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "shell/EventManager.h"
#include "tween/Tweens.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {
constexpr float kButtonHeightRatio = 0.08f;
constexpr float kIconRatio = 0.6f;
constexpr float kOpenSeconds = 0.5f;
}  // namespace

void TitleButtonGroup::Start() {
  if (EventManager* hub = EventManager::instance) {
    readyListener_ = hub->gameTitleReady.AddListener([this] { ShowTitleButtonGroup(); });
    listening_ = true;
  }
}

void TitleButtonGroup::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (EventManager* hub = EventManager::instance) hub->gameTitleReady.RemoveListener(readyListener_);
}

void TitleButtonGroup::LateUpdate() {
  if (buttonSize <= 0) return;
  for (auto [button, icon] : {std::pair{OptionBtn, OptionIcon}, std::pair{AdBtn, AdIcon}}) {
    if (!button || !icon) continue;
    icon->localScale.x = std::clamp(button->sizeDelta().x / buttonSize, 0.0f, 1.0f);
  }
}

void TitleButtonGroup::ShowTitleButtonGroup() {
  if (!OptionBtn || !AdBtn) return;
  // 1-2. Both hang from the top of the safe area: options at the right edge, the advert at the left.
  const float top = SafeArea ? SafeArea->anchorMax().y : 1.0f;
  OptionBtn->SetAnchors({1, top}, {1, top});
  OptionBtn->SetPivot({1, 1});
  AdBtn->SetAnchors({0, top}, {0, top});
  AdBtn->SetPivot({1, 1});

  // 3-5. Squares of 8 % of the canvas height, starting at zero width; icons at 60 %.
  const float canvasHeight = CanvasManager::instance ? CanvasManager::instance->canvasHeight : 0;
  buttonSize = canvasHeight * kButtonHeightRatio;
  OptionBtn->SetSizeDelta({0, buttonSize});
  AdBtn->SetSizeDelta({0, buttonSize});
  const float icon = OptionBtn->sizeDelta().y * kIconRatio;
  if (OptionIcon) OptionIcon->SetSizeDelta({icon, icon});
  if (AdIcon) AdIcon->SetSizeDelta({icon, icon});

  PlayShowAnimation();
}

void TitleButtonGroup::PlayShowAnimation() {
  // 6. Both open together; the touch area takes touches once they are fully open.
  const mt::Vec2 open{buttonSize, buttonSize};
  mt::Tweens::NewSequence()
      .Append(mt::Tweens::Size(*AdBtn, open, kOpenSeconds).SetEase(mt::Ease::InOutQuart))
      .Join(mt::Tweens::Size(*OptionBtn, open, kOpenSeconds).SetEase(mt::Ease::InOutQuart))
      .SetLink(gameObject())
      .OnComplete([this] { EnableTouchPad(); });
}

void TitleButtonGroup::EnableTouchPad() {
  if (TouchPad) TouchPad->SetActive(true);
}

}  // namespace mergetide
