/*
 * Flattens the advert area at start, skipping any rectangle the scene left unset.
 */
#include "shell/ADManager.h"

#include "gui/RectTransform.h"

namespace mergetide {

void ADManager::Start() {
  for (mt::RectTransform* rect : {adParentRT, adBlankImgRT, thisRT}) {
    if (rect) rect->SetSizeDelta({rect->sizeDelta().x, 0});
  }
}

}  // namespace mergetide
