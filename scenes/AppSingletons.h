#pragma once

namespace mt {
class Scene;
}

namespace mergetide {

/// The app-wide single instances every scene carries (event hub, system settings, sound,
/// canvas manager, loading manager with its cover). The first scene's copies survive every scene change; the copies in
/// scenes loaded later destroy themselves.
class AppSingletons {
 public:
  /// Adds the single instances to a scene being built.
  static void AddTo(mt::Scene& scene);
  /// Adds the transition cover and the loading display with their LoadingSceneManager.
  static void AddLoadingCover(mt::Scene& scene);
};

}  // namespace mergetide
