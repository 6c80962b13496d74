#pragma once

#include "core/Color.h"
#include "core/Component.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace mt {

/// An orthographic camera looking down the z axis at the 2D world. Its view is
/// 2 × orthographicSize world units high and as wide as the screen's aspect makes it.
class Camera : public Component {
 public:
  /// Half the height of the view, in world units.
  float orthographicSize = 5.0f;
  /// The colour the screen is cleared to before the world is drawn.
  Color backgroundColor = Color::FromRgb8(49, 77, 121);
  /// Shifts the drawn picture of the world by this many world units (a shake); the
  /// mapping between screen and world points does not move.
  Vec2 drawOffset;

  /// The camera the game draws with: the first active one tagged "MainCamera", else the first active one.
  static Camera* main();

  /// Joins the cameras Camera::main() chooses from.
  void OnEnable() override;
  /// Leaves the cameras Camera::main() chooses from.
  void OnDisable() override;

  /// Screen width over height (from the screen size).
  float aspect() const;
  /// The screen size in pixels this camera maps to.
  Vec2 screenSize() const;
  /// Uses a fixed screen size instead of the input's (offscreen drawing); zero returns to the input's.
  void SetScreenSizeOverride(Vec2 pixels) { screenOverride_ = pixels; }
  /// World points read from the screen lie on a grid this fine (world units): far finer
  /// than a pixel, and coarse enough that one aim reads back as the same point at every
  /// screen size (float rounding would otherwise differ in the last bits with the size).
  static constexpr float screenPointGrid = 1.0f / 4096;

  /// The world point under a screen point (pixels, origin bottom-left), on the
  /// screenPointGrid; z is the camera's.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  /// The screen point (pixels, origin bottom-left) of a world point.
  Vec2 WorldToScreenPoint(Vec3 world) const;

 private:
  Vec2 screenOverride_;
};

}  // namespace mt
