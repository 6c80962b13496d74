#pragma once

namespace mt {
class GameObject;
class Image;
class Text;
}  // namespace mt

namespace mergetide {

/// One line of the leaderboard view: its background (highlighted for the player's own
/// row) and the rank, name and score labels (all set in the scene).
struct LeaderboardRow {
  mt::GameObject* root = nullptr;
  mt::Image* background = nullptr;
  mt::Text* rank = nullptr;
  mt::Text* name = nullptr;
  mt::Text* score = nullptr;
};

}  // namespace mergetide
