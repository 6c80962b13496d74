#pragma once

#include <array>
#include <string>

#include "core/Component.h"
#include "debug/LogColor.h"

namespace mt {
class GameObject;
class InputField;
class Text;
}  // namespace mt

namespace mergetide {

class GameManager;

/// The play scene's developer panel (--debug): tests the online leaderboard with the
/// current score, lists the top five, sets the score by hand and toggles a debug square.
/// Every operation is bound to one of its buttons.
class DebugUI : public mt::Component {
 public:
  GameManager* gameManager = nullptr;      ///< the play controller (editor)
  mt::GameObject* squreObj = nullptr;      ///< the debug square (editor)
  mt::InputField* inputField = nullptr;    ///< the number entry (editor)
  mt::Text* debugText = nullptr;           ///< the message label (editor)
  std::array<mt::Text*, 5> top5Texts{};    ///< the top-five line labels (editor)
  mt::RoutineHandle messageRoutine;        ///< the running message timer
  mt::RoutineHandle lineRoutine;           ///< the running line timer

  /// Submits the game's score; says whether it was taken.
  void SubmitScore();
  /// Shows the player's score on the board.
  void GetPlayerScore();
  /// Shows the player's rank on the board.
  void GetPlayerRank();
  /// Opens the leaderboard view.
  void ShowLeaderboardsUI();
  /// Makes the entered integer the game's score.
  void SetScore();
  /// Shows or hides the debug square.
  void DebugSqureOnOff();
  /// Loads and lists the top five.
  void GetTop5();

  /// Shows `text` in the colour of `color` for 2.5 s, replacing any message shown.
  void ShowMessage(const std::string& text, LogColor color);
  /// Shows `text` on line `slot`; all five lines empty 3 s after the last one came.
  void ShowTop5Line(const std::string& text, int slot);

  void Start() override;

 private:
  mt::Routine ClearMessageLater();
  mt::Routine ClearLinesLater();
};

}  // namespace mergetide
