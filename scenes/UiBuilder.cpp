/*
 * Builds UI objects as a tree: Canvas makes a root in the scene, and Rect hangs children below a
 * given parent. Fill, Veil and the label inside AddButton go through Rect, so the layer, the
 * transform and the layout are set in one place. AddImage, AddText and AddButton create no
 * rectangle for themselves but attach components to one that already exists, so the rectangle has
 * to be laid out first.
 */
#include "scenes/UiBuilder.h"

#include "core/GameObject.h"
#include "core/Layers.h"
#include "core/Scene.h"
#include "gui/Button.h"
#include "gui/Canvas.h"
#include "gui/CanvasScaler.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "scenes/art/UiArt.h"
#include "ui/FullScreenRect.h"

namespace mergetide {

mt::GameObject* UiBuilder::Canvas(mt::Scene& scene, const std::string& name, int sortingOrder) {
  mt::GameObject* object = scene.CreateObject(name);
  object->layer = mt::Layers::UI;
  object->UseTransform<mt::RectTransform>();
  auto* canvas = object->AddComponent<mt::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = object->AddComponent<mt::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  return object;
}

mt::RectTransform& UiBuilder::Rect(mt::GameObject* parent, const std::string& name, mt::Vec2 anchorMin,
                                   mt::Vec2 anchorMax, mt::Vec2 pivot, mt::Vec2 position, mt::Vec2 size,
                                   bool active) {
  mt::GameObject* object = parent->CreateChild(name, active);
  object->layer = mt::Layers::UI;
  auto& rect = object->UseTransform<mt::RectTransform>();
  rect.SetLayout(anchorMin, anchorMax, pivot, position, size);
  return rect;
}

mt::RectTransform& UiBuilder::Fill(mt::GameObject* parent, const std::string& name, bool active) {
  // Anchors at opposite corners with a zero size make the rectangle follow its parent's size,
  // whatever that becomes.
  return Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, active);
}

mt::Image* UiBuilder::AddImage(mt::RectTransform& rect, mt::Color color, bool raycastTarget) {
  auto* image = rect.gameObject().AddComponent<mt::Image>();
  image->SetColor(color);
  image->raycastTarget = raycastTarget;
  return image;
}

mt::Text* UiBuilder::AddText(mt::RectTransform& rect, const std::string& text, int fontSize, mt::Color color) {
  auto* label = rect.gameObject().AddComponent<mt::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(mt::TextAnchor::MiddleCenter);
  label->raycastTarget = false;
  return label;
}

mt::Image* UiBuilder::Veil(mt::GameObject* parent, mt::Color color) {
  mt::RectTransform& veil = Fill(parent, parent->name + " Veil");
  veil.gameObject().AddComponent<FullScreenRect>();
  // The image keeps the default raycastTarget of true, so the veil takes part in pointer hits as
  // well as dimming.
  return AddImage(veil, color);
}

mt::Button* UiBuilder::AddButton(mt::RectTransform& rect, mt::Color color, const std::string& label, int fontSize) {
  // The button's face is painted for its size, so its rounded ends keep their shape.
  mt::Vec2 size = rect.sizeDelta();
  // A rectangle from Fill has a sizeDelta of zero, which gives no size to paint, so the face is
  // then painted at 480 x 140.
  if (size.x <= 0 || size.y <= 0) size = {480, 140};
  AddImage(rect, color)->SetSprite(UiArt::Button(static_cast<int>(size.x), static_cast<int>(size.y)));
  auto* button = rect.gameObject().AddComponent<mt::Button>();
  // The words keep clear of the rounded ends and the shadow.
  mt::RectTransform& words = Fill(&rect.gameObject(), rect.gameObject().name + " Label");
  // On stretched anchors this is added to the parent's size: a 480 x 140 button leaves 424 x 120
  // for the words.
  words.SetSizeDelta({-56, -20});
  AddText(words, label, fontSize, mt::Color::White());
  return button;
}

}  // namespace mergetide
