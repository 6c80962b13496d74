#pragma once

#include <string>

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace mt

namespace mergetide {

/// Shorthands for laying out UI objects in scene builders: every object made here is on
/// the "UI" layer and has a RectTransform.
class UiBuilder {
 public:
  /// A screen-space canvas scaled from a 1080 x 1920 reference, matching width and height halfway.
  static mt::GameObject* Canvas(mt::Scene& scene, const std::string& name, int sortingOrder);
  /// A child rectangle with the given anchors, pivot, position and size.
  static mt::RectTransform& Rect(mt::GameObject* parent, const std::string& name, mt::Vec2 anchorMin,
                                 mt::Vec2 anchorMax, mt::Vec2 pivot, mt::Vec2 position, mt::Vec2 size,
                                 bool active = true);
  /// A child rectangle that fills its parent.
  static mt::RectTransform& Fill(mt::GameObject* parent, const std::string& name, bool active = true);
  /// An image on the rectangle's object.
  static mt::Image* AddImage(mt::RectTransform& rect, mt::Color color, bool raycastTarget = true);
  /// A label on the rectangle's object (labels don't catch the pointer).
  static mt::Text* AddText(mt::RectTransform& rect, const std::string& text, int fontSize, mt::Color color);
  /// A dimming veil over the whole canvas (past the safe area), drawn under the parent's other children.
  static mt::Image* Veil(mt::GameObject* parent, mt::Color color);
  /// A button with a background image and a centred label child, inset from the button's
  /// rounded ends; returns the button.
  static mt::Button* AddButton(mt::RectTransform& rect, mt::Color color, const std::string& label, int fontSize);
};

}  // namespace mergetide
