/*
 * Maps between screen pixels and world units for an orthographic view centred on the object's
 * position, and registers the camera with the directory that main() asks. Both mappings take their
 * size from screenSize(), so an override affects them alike.
 */
#include "render/Camera.h"

#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "input/Input.h"
#include "render/CameraDirectory.h"

namespace mt {

Camera* Camera::main() { return Application::Current().Get<CameraDirectory>().Main(); }

void Camera::OnEnable() { Application::Current().Get<CameraDirectory>().Add(*this); }

void Camera::OnDisable() {
  // Find instead of Get, with a null check, lets a camera be disabled when there is no directory.
  if (CameraDirectory* directory = Application::Current().Find<CameraDirectory>()) directory->Remove(*this);
}

Vec2 Camera::screenSize() const {
  // Both sides must be positive for the override to count.
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  const Input& input = Application::Current().Get<Input>();
  return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

float Camera::aspect() const {
  Vec2 size = screenSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec2 size = screenSize();
  Vec3 center = transform().position();
  if (size.x <= 0 || size.y <= 0) return center;
  // In double, then snapped to the grid: the same world point for the same aim at any size.
  const double halfHeight = orthographicSize;
  const double halfWidth = halfHeight * size.x / size.y;
  auto snap = [](double v) {
    // Multiples of 1/4096 fit a float exactly up to 4096 units; 0.3 becomes 1229/4096.
    return static_cast<float>(std::round(v / screenPointGrid) * static_cast<double>(screenPointGrid));
  };
  // On a 1000 x 500 screen with half height 5, x = 750 lies 5 units right of the centre.
  return {snap(center.x + (static_cast<double>(screen.x) / size.x - 0.5) * 2 * halfWidth),
          snap(center.y + (static_cast<double>(screen.y) / size.y - 0.5) * 2 * halfHeight), center.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 size = screenSize();
  Vec3 center = transform().position();
  float halfHeight = orthographicSize;
  float halfWidth = orthographicSize * aspect();
  if (halfHeight <= 0 || halfWidth <= 0) return {};
  return {((world.x - center.x) / (2 * halfWidth) + 0.5f) * size.x,
          ((world.y - center.y) / (2 * halfHeight) + 0.5f) * size.y};
}

}  // namespace mt
