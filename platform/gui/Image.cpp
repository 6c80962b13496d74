#include "gui/Image.h"

#include "core/GameObject.h"
#include "gui/Canvas.h"
#include "gui/CanvasScaler.h"
#include "gui/RectTransform.h"

namespace mt {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkChanged();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  float referencePpu = 100;
  if (Canvas* c = canvas()) {
    if (const CanvasScaler* scaler = c->GetComponent<CanvasScaler>()) referencePpu = scaler->referencePixelsPerUnit;
  }
  float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
  Vec2 size = sprite_->size() * (referencePpu / ppu);
  // Point anchors keep the native size; stretched anchors would add their span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

}  // namespace mt
