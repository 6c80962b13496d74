#pragma once

#include "core/Component.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// The play scene's advert area. The game requests no advert, so before its first frame it
/// collapses the area's rectangles to height 0 (widths kept): no room is reserved for a banner.
class ADManager : public mt::Component {
 public:
  mt::RectTransform* adParentRT = nullptr;    ///< the advert area's container (editor)
  mt::RectTransform* adBlankImgRT = nullptr;  ///< its blank placeholder image (editor)
  mt::RectTransform* thisRT = nullptr;        ///< this manager's own rectangle (editor)

  void Start() override;
};

}  // namespace mergetide
