#pragma once

#include <string>

namespace mt {
class Scene;
}

namespace mergetide {

/// The play scene "Main": the container with its floor, walls, end line and water, the
/// hanging point of the pieces and the character, the pools' templates, the camera, the
/// top bar, the start and end panels, and the controller wired to all of them.
class MainScene {
 public:
  /// The scene's registered name.
  static constexpr const char* name = "Main";
  /// Fills a new "Main" scene.
  static void Build(mt::Scene& scene);

  // Where things stand, in world units (the camera frames the play field by the screen's class).
  /// Half the inner width of the container, from its middle at x 0 to a wall.
  static constexpr float containerHalfWidth = 4.2f;
  /// The height of the floor's upper face.
  static constexpr float floorTop = -7.0f;
  /// The height of the end line; its area reaches up from there.
  static constexpr float lineY = 3.4f;
  /// The height at which a held piece hangs (the pieces' parent).
  static constexpr float hangY = 5.2f;
  /// The height of the water's surface.
  static constexpr float waterTop = 1.0f;
  /// The camera's orthographic size before it is fitted to the screen: half the height it shows.
  static constexpr float cameraSize = 10.0f;
  /// The top of the play field the camera frames (its bottom is the floor's underside).
  static constexpr float fieldTop = 4.0f;
  /// The top of the container's walls.
  static constexpr float wallTop = 8.0f;
};

}  // namespace mergetide
