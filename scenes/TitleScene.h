#pragma once

namespace mt {
class Button;
class GameObject;
class Scene;
}  // namespace mt

namespace mergetide {

/// The title scene "Title", the app's first: the sunlit sea of the play scene with a few
/// pieces bobbing in the water, the "Mergetide" logo dropping in over them, the
/// touch-to-start box, the options and advert buttons, and the full-screen touch area whose
/// start control checks the version before it lets the player into "Main".
class TitleScene {
 public:
  /// The scene's registered name.
  static constexpr const char* name = "Title";
  /// Fills a new "Title" scene.
  static void Build(mt::Scene& scene);
  /// Gives the options button its window: the options window is built into the safe area
  /// (over everything else of the title) and each click opens it.
  static void ConnectOptionsWindow(mt::GameObject& safeArea, mt::Button& optionBtn);

  // Where things stand, in world units (the play scene's camera and water).
  /// The height of the water's surface.
  static constexpr float waterTop = 1.0f;
  /// The height of the sea floor.
  static constexpr float floorTop = -7.0f;
  /// The camera's orthographic size: half the height it shows.
  static constexpr float cameraSize = 10.0f;
};

}  // namespace mergetide
