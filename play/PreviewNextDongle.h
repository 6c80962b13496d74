#pragma once

#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"

namespace mt {
class Image;
class RectTransform;
struct Sprite;
}  // namespace mt

namespace mergetide {

/// The top bar's picture of the piece the player gets next, with a pop-in each time it changes.
class PreviewNextDongle : public mt::Component {
 public:
  /// The object holding the preview image (editor).
  mt::GameObject* imgObj = nullptr;
  /// The rectangle of the preview's background (editor).
  mt::RectTransform* NextDongleBG = nullptr;
  /// The image of imgObj, fetched at start.
  mt::Image* image = nullptr;
  /// Looks of levels 0 to 10, then the special piece at index 11 (editor).
  std::vector<std::shared_ptr<mt::Sprite>> fruitSpriteList;

  /// Shows the given level, popping the image in from nothing.
  void ChangeImage(int level);

  void Start() override;
  void OnDestroy() override;

 private:
  void FitToBackground();
  mt::ListenerHandle topBarListener_;
};

}  // namespace mergetide
