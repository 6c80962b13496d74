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

ADManager& MainAdArea::AddTo(mt::GameObject& canvas) {
  // On the canvas's bottom edge; the camera fitting lifts it above the bottom unsafe strip.
  mt::RectTransform& parent =
      UiBuilder::Rect(&canvas, "ADParent", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight});
  // The blank fills the area; its position (its pivot) is the area's top edge, where the field stands.
  mt::RectTransform& blank = UiBuilder::Fill(&parent.gameObject(), "ADBlankImg");
  blank.SetPivot({0.5f, 1});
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
