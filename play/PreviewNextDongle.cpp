/*
 * Shows a level's sprite with a pop-in on a ChangeImage call, and resizes itself to its background
 * when the hub raises its top-bar height event. Start keeps the listener's handle so that
 * OnDestroy can remove it.
 */
#include "play/PreviewNextDongle.h"

#include "core/GameObject.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "play/Dongle.h"
#include "shell/EventManager.h"
#include "tween/Tweens.h"

namespace mergetide {

void PreviewNextDongle::Start() {
  if (EventManager* hub = EventManager::instance) {
    topBarListener_ = hub->completeChangeTopUIHeight.AddListener([this] { FitToBackground(); });
  }
  if (imgObj) image = imgObj->GetComponent<mt::Image>();
}

void PreviewNextDongle::OnDestroy() {
  // The hub outlives the play scene: a listener left behind would call a dead preview.
  if (EventManager* hub = EventManager::instance; hub && topBarListener_.valid()) {
    hub->completeChangeTopUIHeight.RemoveListener(topBarListener_);
  }
}

void PreviewNextDongle::FitToBackground() {
  if (!NextDongleBG) return;
  float h = NextDongleBG->rect().height;
  if (auto* own = mt::RectTransform::Of(&gameObject())) own->SetSizeDelta({0.3f * h, 0.3f * h});
}

void PreviewNextDongle::ChangeImage(int level) {
  if (!imgObj) return;
  if (!imgObj->activeSelf()) imgObj->SetActive(true);
  // Covers a call that comes before Start has fetched the image.
  if (!image) image = imgObj->GetComponent<mt::Image>();
  if (!image) return;
  mt::Tweens::Scale(image->transform(), mt::Vec3::One(), 0.4f)
      .From(mt::Vec3::Zero())
      .SetEase(mt::Ease::InOutQuart);
  // The special piece sits at index 11. A level outside the list, or a negative one, which the
  // cast makes huge, keeps the old sprite.
  std::size_t index = level == Dongle::kSpecialLevel ? 11 : static_cast<std::size_t>(level);
  if (index < fruitSpriteList.size()) image->SetSprite(fruitSpriteList[index]);
}

}  // namespace mergetide
