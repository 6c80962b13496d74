#include "scenes/MainAdArea.h"

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "scenes/UiBuilder.h"
#include "shell/ADManager.h"

namespace mergetide {
namespace {
// A phone banner's height in canvas units, before the area is collapsed.
constexpr float kBannerHeight = 150;
}  // namespace

ADManager& MainAdArea::AddTo(mt::GameObject& safeArea) {
  mt::RectTransform& parent =
      UiBuilder::Rect(&safeArea, "ADParent", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight});
  mt::RectTransform& blank = UiBuilder::Fill(&parent.gameObject(), "ADBlankImg");
  blank.SetAnchors({0, 0}, {1, 0});
  blank.SetPivot({0.5f, 0});
  blank.SetSizeDelta({0, kBannerHeight});
  UiBuilder::AddImage(blank, mt::Color::Clear(), false);
  mt::RectTransform& own = UiBuilder::Rect(&parent.gameObject(), "ADManager", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                                           {0, kBannerHeight});
  auto* manager = own.gameObject().AddComponent<ADManager>();
  manager->adParentRT = &parent;
  manager->adBlankImgRT = &blank;
  manager->thisRT = &own;
  return *manager;
}

}  // namespace mergetide
