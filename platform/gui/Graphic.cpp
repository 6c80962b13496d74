#include "gui/Graphic.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/Canvas.h"
#include "gui/RectTransform.h"

namespace mt {

void Graphic::SetColor(Color value) {
  if (value == color_) return;
  color_ = value;
  MarkChanged();
}

RectTransform* Graphic::rectTransform() const {
  // Only a RectTransform is marked as one: the mark answers without a cast.
  Transform& own = transform();
  return own.isRectTransform() ? static_cast<RectTransform*>(&own) : nullptr;
}

Canvas* Graphic::canvas() const {
  // Found again only when the hierarchy changed (a parent or a component came or went).
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  if (canvasVersion_ == version) return canvas_;
  canvas_ = nullptr;
  for (GameObject* up = &gameObject(); up && !canvas_; up = up->parent()) canvas_ = up->GetComponent<Canvas>();
  canvasVersion_ = version;
  return canvas_;
}

void Graphic::Awake() {
  if (!rectTransform()) {
    Log::Warning("UI element '" + gameObject().name +
                 "' has no RectTransform; it is neither laid out nor hit (call UseTransform<RectTransform>())");
  }
}

}  // namespace mt
