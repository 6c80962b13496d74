#pragma once

#include <string>

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

/// Shorthands for the game's windows and panels (options, credits, pause, leaderboard):
/// a dim veil, a white rounded box, and labels and buttons placed from the box's top edge.
/// Sizes are in canvas units of the 1080 x 1920 reference.
class PanelBuilder {
 public:
  /// The ink of words on white.
  static constexpr mt::Color ink{0.18f, 0.22f, 0.32f, 1};
  /// Buttons that go on (start, resume, close).
  static constexpr mt::Color green{0.36f, 0.72f, 0.45f, 1};
  /// Buttons that open something (leaderboard, ranking, credits, retry).
  static constexpr mt::Color blue{0.27f, 0.62f, 0.9f, 1};
  /// Buttons that leave (back to the title).
  static constexpr mt::Color coral{0.93f, 0.5f, 0.42f, 1};

  /// A dark veil over the whole screen (also past a safe area it is made in); it catches the pointer.
  static mt::RectTransform& Veil(mt::GameObject* parent, const std::string& name, float alpha);
  /// A white rounded box of `size`, centred in its parent.
  static mt::RectTransform& Box(mt::GameObject* parent, const std::string& name, mt::Vec2 size);
  /// A rectangle hanging from the parent's top edge: its top `top` units below it, centred across.
  static mt::RectTransform& FromTop(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                                    bool active = true);
  /// A label in a rectangle hanging from the parent's top edge.
  static mt::Text* Label(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                         const std::string& text, int fontSize, mt::Color color = ink);
  /// A button with a centred white label, hanging from the parent's top edge; `label` receives the label.
  static mt::Button* Button(mt::GameObject* parent, const std::string& name, float top, mt::Vec2 size,
                            mt::Color color, const std::string& text, int fontSize, mt::Text** label = nullptr);
};

}  // namespace mergetide
