#pragma once

#include <array>
#include <memory>

#include "core/Component.h"
#include "core/Event.h"

namespace mt {
class GameObject;
class Image;
class LeaderboardService;
struct Sprite;
class Text;
}  // namespace mt

namespace mergetide {

/// The game's own leaderboard screen: a title, the unavailable message while nobody is
/// signed in, and a close button. The leaderboard service's ShowLeaderboardsUI opens it.
/// It sits on an object that stays active; its panel is shown while it is open.
class LeaderboardView : public mt::Component {
 public:
  mt::GameObject* panel = nullptr;    ///< shown while open (editor)
  mt::Text* titleText = nullptr;      ///< the title (editor)
  mt::Text* messageText = nullptr;    ///< the unavailable message, shown while signed out (editor)
  mt::Text* closeText = nullptr;      ///< the close button's label (editor)
  mt::Image* statusBadge = nullptr;   ///< the online or offline badge (editor)
  /// 0 the online badge, 1 the offline badge (editor).
  std::array<std::shared_ptr<mt::Sprite>, 2> badgeSprites;

  /// Shows the panel with its words in the current language and the sign-in state of now.
  void Open();
  /// Hides the panel.
  void Close();
  /// True while the panel shows.
  bool isOpen() const;

  void Start() override;
  void OnDestroy() override;

 private:
  mt::LeaderboardService* service_ = nullptr;
  mt::ListenerHandle screenListener_;
};

}  // namespace mergetide
