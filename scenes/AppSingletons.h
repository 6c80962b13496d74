#pragma once

namespace mt {
class Scene;
}

namespace mergetide {

/// The app-wide single instances every scene carries (event hub, system settings, sound,
/// canvas manager). The first scene's copies survive every scene change; the copies in
/// scenes loaded later destroy themselves.
class AppSingletons {
 public:
  /// Adds the single instances to a scene being built.
  static void AddTo(mt::Scene& scene);
};

}  // namespace mergetide
