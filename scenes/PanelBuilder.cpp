/*
 * Gives windows their shared pieces: a backdrop that catches the pointer, a centred box, and items
 * measured down from the top edge. Labels and buttons both get their rectangle from FromTop, so
 * one placement rule holds for them.
 */
#include "scenes/PanelBuilder.h"

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "ui/FullScreenRect.h"

namespace mergetide {
namespace {
// Far enough past any safe area's edge to reach the screen's.
constexpr float kVeilReach = 4000;
}  // namespace

mt::RectTransform& PanelBuilder::Veil(mt::GameObject* parent, const std::string& name, float alpha) {
  // The anchors follow the parent and the size adds to it: 4000 extra units around a centred pivot
  // is 2000 past each edge.
  mt::RectTransform& veil =
      UiBuilder::Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {kVeilReach, kVeilReach});
  UiBuilder::AddImage(veil, mt::Color{0.05f, 0.09f, 0.16f, alpha});
  // Over the whole canvas, whatever the safe area, and no further (a landscape window's sides stay clear).
  veil.gameObject().AddComponent<FullScreenRect>();
  return veil;
}

mt::RectTransform& PanelBuilder::Box(mt::GameObject* parent, const std::string& name, mt::Vec2 size) {
  const mt::Vec2 middle{0.5f, 0.5f};
  mt::RectTransform& box = UiBuilder::Rect(parent, name, middle, middle, middle, {0, 0}, size);
  UiBuilder::AddImage(box, mt::Color::White())
      ->SetSprite(UiArt::Panel(static_cast<int>(size.x), static_cast<int>(size.y), 56));
  return box;
}

mt::RectTransform& PanelBuilder::FromTop(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                                         bool active) {
  // Anchors and pivot are all at the top centre and y points up, hence the minus sign. A top of 44
  // with a height of 110 covers 44 to 154 below the edge.
  return UiBuilder::Rect(parent, name, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top}, size, active);
}

mt::Text* PanelBuilder::Label(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                              const std::string& text, int fontSize, mt::Color color) {
  return UiBuilder::AddText(FromTop(parent, name, top, size), text, fontSize, color);
}

mt::Button* PanelBuilder::Button(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                                 mt::Color color, const std::string& text, int fontSize, mt::Text** label) {
  mt::RectTransform& rect = FromTop(parent, name, top, size);
  mt::Button* button = UiBuilder::AddButton(rect, color, text, fontSize);
  // The label is found as the button's last child, so this must run before anything else is added
  // to the button.
  if (label) *label = rect.gameObject().children().back()->GetComponent<mt::Text>();
  return button;
}

}  // namespace mergetide
