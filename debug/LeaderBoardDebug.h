#pragma once

#include <array>
#include <string>

#include "core/Component.h"
#include "debug/LogColor.h"
#include "debug/Top5Entry.h"

namespace mt {
class Button;
class InputField;
class Text;
}  // namespace mt

namespace mergetide {

/// The stand-alone leaderboard debug scene ("LeaderboardDebug"): signs in, prepares the
/// board, lists the top five, and sets, submits and reads back a local score. Its status
/// lines are Korean and show for 2.5 s. Every operation is bound to one of its buttons.
class LeaderBoardDebug : public mt::Component {
 public:
  mt::Text* deviceTypeText = nullptr;    ///< "기종 : Android" (editor)
  mt::Text* loginStatusText = nullptr;   ///< the sign-in state (editor)
  mt::Text* debugLogText = nullptr;      ///< the message label (editor)
  mt::Text* scoreText = nullptr;         ///< the local score (editor)
  mt::Text* versionText = nullptr;       ///< the app's version (editor)
  std::array<mt::Text*, 5> top5texts{};  ///< the top-five lines (editor)
  mt::InputField* inputField = nullptr;  ///< the number entry (editor)
  mt::Button* RefreshTop5Btn = nullptr;  ///< the refresh button (editor)

  /// The score the tester set.
  int localScore = 0;
  /// The running message timer.
  mt::RoutineHandle messageRoutine;
  /// The board identifiers; only the second (the service's 18-character one) is used.
  std::array<std::string, 2> leaderboardIds;
  /// The last loaded top five, slot = rank - 1.
  std::array<Top5Entry, 5> top5Data{};
  /// True once the board's preparation succeeded.
  bool isLeaderboardReady = false;

  /// Runs the login sequence again.
  void ManualLogin();
  /// Runs the refresh sequence.
  void RefreshTop5();
  /// Takes the entered integer as the local score.
  void SetScore();
  /// Submits the local score.
  void SubmitScore();
  /// Shows the player's score on the board.
  void GetPlayerScore();
  /// Shows the player's rank.
  void GetPlayerRank();
  /// Opens the leaderboard view.
  void ShowLeaderboadsUI();
  /// Loads "Title" directly, without the cover.
  void ChangeScene();

  /// Shows `text` in the colour of `color` for 2.5 s, replacing any message shown.
  void ShowMessage(const std::string& text, LogColor color);

  void Start() override;

 private:
  mt::Routine LoginSequence();
  mt::Routine RefreshSequence();
  mt::Routine ClearMessageLater();
  void PrepareLeaderboard();
  void LoadTop5();
  void SetLoginStatus(const std::string& text, mt::Color color);
};

}  // namespace mergetide
