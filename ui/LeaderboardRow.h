#pragma once

#include <string>

namespace mt {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace mt

namespace mergetide {

/// One line of the leaderboard view: its background (highlighted for the player's own
/// row) and the rank, name and score labels, and the watch button with its label (all set
/// in the scene); `replayId` is the replay the row's watch button plays ("" when none).
struct LeaderboardRow {
  mt::GameObject* root = nullptr;
  mt::Image* background = nullptr;
  mt::Text* rank = nullptr;
  mt::Text* name = nullptr;
  mt::Text* score = nullptr;
  mt::Button* watchButton = nullptr;
  mt::Text* watchText = nullptr;
  std::string replayId;
};

}  // namespace mergetide
